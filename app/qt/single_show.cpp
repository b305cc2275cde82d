#include "app/qt/single_show.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <unistd.h>

#include <cstdio>

namespace app::qt {

namespace {

QString LockPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + "/newstv.lock";
    return QDir::tempPath() + "/newstv-" + QString::number(::getuid()) + ".lock";
}

}  // namespace

SingleShow::SingleShow() : path_(LockPath()), lock_(std::make_unique<QLockFile>(path_)) {
    lock_->setStaleLockTime(0);  // stale only when its process is gone, however young
}

bool SingleShow::Take() {
    if (lock_->tryLock(0)) return true;
    if (lock_->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString name;
        lock_->getLockInfo(&pid, &host, &name);
        complaint_ = "newstv is already running for this user (process " + std::to_string(pid) +
                     ", lock " + path_.toStdString() + ")";
        return false;
    }
    // A runtime folder we cannot write to should not keep a screen dark.
    std::fprintf(stderr, "newstv: cannot take the lock %s; running without it\n",
                 path_.toLocal8Bit().constData());
    return true;
}

}  // namespace app::qt
