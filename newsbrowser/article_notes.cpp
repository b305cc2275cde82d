/*
 * Turns the steps of an article's showing into show log lines, working from one remembered title,
 * address and state. Started and Shown fill these in, Ended and PassedOver set the state back to
 * None, and NoAddress and TooShort only log. StepCycle asks Pending, which reads the same state,
 * before calling Started, so an entry's second load is not logged as a new article.
 */
#include "newsbrowser/article_notes.h"

#include "kit/application.h"
#include "kit/show_log.h"

namespace newsbrowser {

namespace {

// "\"title\" address" in UTF-8; the title is left out when empty.
std::string DescribeArticle(const kit::Text& title, const kit::Text& address) {
    std::string text;
    if (!title.empty()) text = "\"" + kit::AnsiToUtf8(title) + "\" ";
    return text + kit::AnsiToUtf8(address);
}

}  // namespace

std::string ArticleNotes::Describe() const {
    return DescribeArticle(title_, address_);
}

void ArticleNotes::Started(const kit::Text& title, const kit::Text& address) {
    title_ = title;
    address_ = address;
    state_ = State::Started;
    kit::NoteShow(kit::ShowEvent::ArticleStarted, Describe());
}

void ArticleNotes::Shown(const kit::Text& address, int lines) {
    // The remembered title belongs to the old address and must not be logged with this one.
    if (address != address_) {  // not the entry the cycle started
        title_.clear();
        address_ = address;
    }
    state_ = State::Shown;
    shown_at_ms_ = kit::CurrentPlatform().NowMs();
    kit::NoteShow(kit::ShowEvent::ArticleShown,
                  Describe() + " (" + std::to_string(lines) + " lines)");
}

void ArticleNotes::Ended() {
    if (state_ != State::Shown) return;
    // Whole seconds, rounded down: 12900 ms on screen is logged as 12 s.
    const std::int64_t seconds = (kit::CurrentPlatform().NowMs() - shown_at_ms_) / 1000;
    state_ = State::None;
    kit::NoteShow(kit::ShowEvent::ArticleEnded,
                  Describe() + " after " + std::to_string(seconds) + " s on screen");
}

void ArticleNotes::PassedOver(const kit::Text& title, const kit::Text& address,
                              const std::string& reason, const std::string& why) {
    // Ends Pending even when address is not the remembered one; the log line uses the arguments,
    // not the fields.
    state_ = State::None;
    kit::NoteShow(kit::ShowEvent::EntryPassedOver, DescribeArticle(title, address) + ": " + why,
                  reason);
}

void ArticleNotes::NoAddress(int index, const kit::Text& title) {
    kit::NoteShow(
        kit::ShowEvent::EntryPassedOver,
        "entry " + std::to_string(index) + " " + DescribeArticle(title, "") + "has no address",
        "no-address");
}

void ArticleNotes::TooShort(const kit::Text& address, const std::string& why) {
    kit::NoteShow(kit::ShowEvent::PageTooShort, kit::AnsiToUtf8(address) + ": " + why);
}

}  // namespace newsbrowser
