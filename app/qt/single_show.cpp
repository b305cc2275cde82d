#include "app/qt/single_show.h"

#include <QFile>
#include <QString>

#include <cstdio>

#include "kit/log_line.h"

namespace app::qt {

SingleShow::SingleShow(const std::filesystem::path& lock_file)
    : path_(lock_file),
      lock_(std::make_unique<QLockFile>(
          QFile::decodeName(QByteArray::fromStdString(lock_file.string())))) {
    lock_->setStaleLockTime(0);  // stale only when its process is gone, however young
}

bool SingleShow::Take() {
    if (lock_->tryLock(0)) {
        held_ = true;
        return true;
    }
    if (lock_->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString name;
        lock_->getLockInfo(&pid, &host, &name);
        complaint_ = "newstv is already running for this user (process " + std::to_string(pid) +
                     ", lock " + path_.string() + ")";
        return false;
    }
    // A lock folder we cannot write to should not keep a screen dark.
    std::fprintf(stderr, "newstv: cannot take the lock %s; running without it\n",
                 kit::EscapeControls(path_.string()).c_str());
    return true;
}

}  // namespace app::qt
