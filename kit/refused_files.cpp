#include "kit/refused_files.h"

#include <fstream>
#include <sstream>

#include "kit/log_file.h"

namespace kit {

namespace {

// One line a file: "<size> <modified ms> <path>".
std::string LineOf(const RefusedFiles::Entry& entry) {
    return std::to_string(entry.size) + ' ' + std::to_string(entry.modified_ms) + ' ' + entry.path +
           '\n';
}

}  // namespace

RefusedFiles::RefusedFiles(std::filesystem::path store) : store_(std::move(store)) {
    if (store_.empty()) return;
    std::error_code error;
    const auto size = std::filesystem::file_size(store_, error);
    if (error || size > kMaxStoreBytes || !std::filesystem::is_regular_file(store_, error)) return;
    std::ifstream in(store_, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Entry entry;
        if (!(fields >> entry.size >> entry.modified_ms)) continue;
        fields.get();  // the blank before the path
        std::getline(fields, entry.path);
        if (entry.path.empty() || entries_.count(entry)) continue;
        entries_.insert(entry);
        order_.push_back(entry);
    }
    while (order_.size() > kMaxEntries) {
        entries_.erase(order_.front());
        order_.erase(order_.begin());
    }
}

void RefusedFiles::Add(const Entry& entry) {
    if (entries_.count(entry) || entry.path.find('\n') != std::string::npos) return;
    entries_.insert(entry);
    order_.push_back(entry);
    if (order_.size() > kMaxEntries) {
        entries_.erase(order_.front());
        order_.erase(order_.begin());
    }
    Save();
}

void RefusedFiles::Save() const {
    if (store_.empty()) return;
    std::string text;
    for (const auto& entry : order_) text += LineOf(entry);
    // A host path of the user's own state folder: written aside, then
    // renamed, so a crash never leaves half a list.
    std::error_code error;
    std::filesystem::create_directories(store_.parent_path(), error);
    const auto aside = std::filesystem::path(store_.string() + ".new");
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return;
    }
    std::filesystem::rename(aside, store_, error);
}

std::filesystem::path RefusedMoviesStore() {
    const auto log = DefaultLogFilePath();
    return log.empty() ? std::filesystem::path() : log.parent_path() / "refused-movies";
}

}  // namespace kit
