// Every text the scroll status line (Edit3) takes in a running show, with the
// time it came and the title line (Edit2) at that moment.
#pragma once

#include <QElapsedTimer>

#include <vector>

#include "newsbrowser/form1.h"

namespace window_testing {

class ScrollStatusLog : public kit::ModelObserver {
  public:
    struct Entry {
        qint64 ms;
        kit::Text status;
        kit::Text title;
    };
    ScrollStatusLog(TForm1& form, const QElapsedTimer& clock)
        : form_(form), clock_(clock), previous_(form.Edit3->Observer()) {
        form_.Edit3->SetObserver(this);
    }
    ~ScrollStatusLog() override { form_.Edit3->SetObserver(previous_); }
    void ModelChanged(kit::Prop prop) override {
        if (prop == kit::Prop::Text) {
            entries.push_back({clock_.elapsed(), form_.Edit3->GetText(), form_.Edit2->GetText()});
        }
        if (previous_) previous_->ModelChanged(prop);
    }
    bool Has(const kit::Text& status) const {
        for (const auto& entry : entries) {
            if (entry.status == status) return true;
        }
        return false;
    }
    // The ends the scroll page reported: "readok...end" right after its
    // progress texts (the extraction's own "readok...end" has none before it).
    std::vector<Entry> ArticleEnds() const {
        std::vector<Entry> ends;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].status == "readok...end" &&
                entries[i - 1].status.rfind("ok...", 0) == 0) {
                ends.push_back(entries[i]);
            }
        }
        return ends;
    }
    std::vector<Entry> entries;

  private:
    TForm1& form_;
    const QElapsedTimer& clock_;
    kit::ModelObserver* previous_;
};

}  // namespace window_testing
