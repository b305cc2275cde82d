/*
 * Ties kit control models to Qt widgets in both directions. BindControl picks a binding by the
 * model's type; its constructor creates the widget and fills it through ApplyAll, and later
 * ModelChanged carries changes to the screen. The base class handles place, visibility, font and
 * colour there and leaves the rest to the subclass's Update. The other way, widget signals write
 * to the model and run handlers through RunEvent. The list and combo bindings raise updating_
 * while they change the widget, so that their own changes do not come back as user actions.
 */
#include "platform/qt/widgets/control_bindings.h"

#include <algorithm>
#include <vector>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "kit/list_controls.h"
#include "kit/std_controls.h"
#include "platform/qt/widgets/dispatch.h"
#include "platform/qt/widgets/look.h"
#include "platform/qt/widgets/mouse_clicks.h"

namespace platform::qt::widgets {

using kit::TButton;
using kit::TComboBox;
using kit::TEdit;
using kit::Text;
using kit::TLabel;
using kit::TListBox;
using kit::TPanel;
using kit::TRect;

// Only stores the two: ApplyAll calls virtual methods, which reach a subclass's overrides only
// once the subclass's own constructor body runs, so starting it is left to the subclasses.
ControlBinding::ControlBinding(TControl& model, QWidget* widget) : model_(model), widget_(widget) {}

// Items go in before the selection, since a row must exist before it can be current, and
// visibility comes last, when the widget already has its place and content.
void ControlBinding::ApplyAll() {
    for (Prop prop : {Prop::Bounds, Prop::Font, Prop::Color, Prop::Text, Prop::Caption, Prop::Items,
                      Prop::Selection, Prop::Visible}) {
        ModelChanged(prop);
    }
}

void ControlBinding::ModelChanged(Prop prop) {
    // Qt may have deleted the widget with its parent; the QPointer is null then and the change is
    // dropped.
    if (!widget_) return;
    switch (prop) {
        case Prop::Bounds: {
            const TRect& r = model_.Bounds();
            widget_->setGeometry(r.left, r.top, std::max(0, r.width), std::max(0, r.height));
            // Empty while the binding is being constructed; the form window sets it afterwards and
            // uses it to work out again which views are covered.
            if (place_changed_) place_changed_();
            break;
        }
        case Prop::Visible:
            widget_->setVisible(model_.Visible() && !covered_);
            if (place_changed_) place_changed_();
            break;
        case Prop::Font:
            widget_->setFont(ToQFont(model_.Font()));
            ApplyColors();
            break;
        case Prop::Color:
            ApplyColors();
            break;
        default:
            Update(prop);
            break;
    }
}

// Leaves place_changed_ uncalled: the form window calls this from the very pass that
// place_changed_ starts, and would otherwise enter it again.
void ControlBinding::SetCovered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    if (widget_) widget_->setVisible(model_.Visible() && !covered_);
}

void ControlBinding::ApplyColors() {
    QPalette palette = widget_->palette();
    const QColor back = ToQColor(model_.Color());
    const QColor fore = ToQColor(model_.Font().color);
    // Widgets of different kinds read different roles, a line edit Base and a label Window, so the
    // colour goes into several.
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        palette.setColor(role, back);
    }
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(role, fore);
    }
    widget_->setPalette(palette);
}

namespace {

// ---- TEdit ----

class EditBinding : public ControlBinding {
  public:
    EditBinding(TEdit& edit, QWidget* parent)
        : ControlBinding(edit, new QLineEdit(parent)), edit_(edit) {
        pending_.setSingleShot(true);
        QObject::connect(&pending_, &QTimer::timeout, [this] {
            if (widget_ && !detached_) ShowText();
        });
        auto* line = static_cast<QLineEdit*>(widget_.data());
        line->setFrame(edit.HasBorder());
        line->setAutoFillBackground(true);
        // textEdited comes from typing, not from setText, so texts shown by ShowText do not return
        // as user edits. The model gets the text before OnChange runs, so the handler can read the
        // new value.
        QObject::connect(line, &QLineEdit::textEdited, [this](const QString& text) {
            edit_.SetText(FromQString(text));
            RunEvent([this] {
                if (edit_.OnChange) edit_.OnChange(&edit_);
            });
        });
        ApplyAll();
        // Set only now, so the text written by ApplyAll takes the undelayed path in Update.
        bound_ = true;
    }

    void Detach() override {
        detached_ = true;
        pending_.stop();
    }

  protected:
    void Update(Prop prop) override {
        if (prop != Prop::Text || detached_) return;
        // A page's status texts come 60 times a second and more; the model
        // takes every one, the screen the latest at most every kTextDelayMs.
        if (!bound_) {  // the text the window opens with
            ShowText();
            // The opening text does not start the delay: the first change after it appears at
            // once.
            shown_.invalidate();
            return;
        }
        // With a text shown at 0 ms, a change at 30 starts the timer for 70 ms, one at 50 finds it
        // running and leaves it, and at 100 ShowText reads the model and shows the later text.
        if (shown_.isValid() && shown_.elapsed() < kTextDelayMs) {
            if (!pending_.isActive()) {
                pending_.start(static_cast<int>(kTextDelayMs - shown_.elapsed()));
            }
            return;
        }
        ShowText();
    }

  private:
    static constexpr qint64 kTextDelayMs = 100;

    void ShowText() {
        shown_.start();
        auto* line = static_cast<QLineEdit*>(widget_.data());
        const QString text = ToQString(edit_.GetText());
        // Skipping equal text keeps the cursor where the user is typing, as the next lines would
        // send it to the start.
        if (line->text() != text) {
            line->setText(text);
            line->setCursorPosition(0);  // the start of a long address stays in view
        }
    }

    TEdit& edit_;
    bool bound_ = false;
    bool detached_ = false;
    QElapsedTimer shown_;
    QTimer pending_;
};

// ---- TLabel ----

class LabelBinding : public ControlBinding {
  public:
    LabelBinding(TLabel& label, QWidget* parent)
        : ControlBinding(label, new QLabel(parent)), label_(label) {
        auto* widget = static_cast<QLabel*>(widget_.data());
        widget->setAutoFillBackground(true);
        widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        ApplyAll();
    }

  protected:
    void Update(Prop prop) override {
        if (prop == Prop::Caption) {
            static_cast<QLabel*>(widget_.data())->setText(ToQString(label_.Caption()));
        }
    }

  private:
    TLabel& label_;
};

// ---- TButton ----

class ButtonBinding : public ControlBinding {
  public:
    ButtonBinding(TButton& button, QWidget* parent)
        : ControlBinding(button, new QPushButton(parent)), button_(button) {
        auto* widget = static_cast<QPushButton*>(widget_.data());
        // Reachable with Tab, but a click leaves the keyboard focus where it was.
        widget->setFocusPolicy(Qt::TabFocus);
        QObject::connect(widget, &QPushButton::clicked,
                         [this] { RunEvent([this] { button_.Click(); }); });
        ApplyAll();
    }

  protected:
    void Update(Prop prop) override {
        if (prop == Prop::Caption) {
            static_cast<QPushButton*>(widget_.data())->setText(ToQString(button_.Caption()));
        }
    }
    void ApplyColors() override {
        // A button keeps the desktop's face; only its text colour follows the font.
        QPalette palette = widget_->palette();
        palette.setColor(QPalette::ButtonText, ToQColor(model_.Font().color));
        widget_->setPalette(palette);
    }

  private:
    TButton& button_;
};

// ---- TPanel: a raised, filled rectangle with a centred caption ----

class PanelWidget : public QWidget {
  public:
    PanelWidget(TPanel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {}

  protected:
    // Reads the colours and the caption from the model at paint time, so the binding need only ask
    // for a repaint when they change.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = rect();
        painter.fillRect(area, ToQColor(panel_.Color()));
        const QColor base = ToQColor(panel_.Color());
        painter.setPen(base.lighter(160));
        painter.drawLine(area.topLeft(), area.topRight());
        painter.drawLine(area.topLeft(), area.bottomLeft());
        painter.setPen(base.darker(200));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomRight());
        painter.setPen(ToQColor(panel_.Font().color));
        painter.setFont(font());
        painter.drawText(area, Qt::AlignCenter, ToQString(panel_.Caption()));
    }
    void mousePressEvent(QMouseEvent* event) override { mouse_.Pressed(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { mouse_.Released(*this, event); }

  private:
    TPanel& panel_;
    // Declared after panel_, because members are initialised in this order and this one is given
    // that reference.
    MouseClicks mouse_{panel_};
};

class PanelBinding : public ControlBinding {
  public:
    PanelBinding(TPanel& panel, QWidget* parent)
        : ControlBinding(panel, new PanelWidget(panel, parent)) {
        ApplyAll();
    }

  protected:
    void Update(Prop prop) override {
        if (prop == Prop::Caption) widget_->update();
    }
    void ApplyColors() override { widget_->update(); }
};

// ---- TListBox ----

// Keeps the lines a list widget shows in step with a model's lines: a line
// added at the end is appended, anything else rebuilds the list.
template <class Widget, class Add, class Clear>
void SyncLines(std::vector<Text>& shown, const std::vector<Text>& lines, Widget* widget, Add add,
               Clear clear) {
    // The size test comes first and guards std::equal, which reads as many lines as shown holds.
    // From {a, b}, the lines {a, b, c} append c, while {b, c} has the wrong size and rebuilds.
    const bool appended =
        lines.size() == shown.size() + 1 && std::equal(shown.begin(), shown.end(), lines.begin());
    if (appended) {
        add(widget, ToQString(lines.back()));
        shown.push_back(lines.back());
        return;
    }
    if (lines == shown) return;
    clear(widget);
    for (const Text& line : lines) add(widget, ToQString(line));
    shown = lines;
}

class ListBoxBinding : public ControlBinding {
  public:
    ListBoxBinding(TListBox& list, QWidget* parent)
        : ControlBinding(list, new QListWidget(parent)), list_(list) {
        auto* widget = static_cast<QListWidget*>(widget_.data());
        widget->setFrameShape(list.HasBorder() ? QFrame::StyledPanel : QFrame::NoFrame);
        widget->setUniformItemSizes(true);
        QObject::connect(widget, &QListWidget::currentRowChanged, [this](int row) {
            // currentRowChanged also fires for changes made by Update, held back by updating_, and
            // with -1 when no row is current.
            if (updating_ || row < 0) return;
            RunEvent([this, row] { list_.UserSelect(row); });
        });
        ApplyAll();
    }

  protected:
    void Update(Prop prop) override {
        auto* widget = static_cast<QListWidget*>(widget_.data());
        updating_ = true;
        if (prop == Prop::Items) {
            SyncLines(
                shown_, list_.Items().Lines(), widget,
                [](QListWidget* w, const QString& s) { w->addItem(s); },
                [](QListWidget* w) { w->clear(); });
            widget->setCurrentRow(list_.ItemIndex());
        } else if (prop == Prop::Selection) {
            widget->setCurrentRow(list_.ItemIndex());
        }
        updating_ = false;
    }

  private:
    TListBox& list_;
    std::vector<Text> shown_;
    bool updating_ = false;
};

// ---- TComboBox ----

class ComboBoxBinding : public ControlBinding {
  public:
    ComboBoxBinding(TComboBox& combo, QWidget* parent)
        : ControlBinding(combo, new QComboBox(parent)), combo_(combo) {
        auto* widget = static_cast<QComboBox*>(widget_.data());
        widget->setEditable(true);
        // Enter on a typed text must not add an entry, or the widget's items would drift from
        // shown_.
        widget->setInsertPolicy(QComboBox::NoInsert);
        // activated is sent for a choice by the user, also when the same entry is chosen again,
        // but not for setCurrentIndex. The model gets the index before Click runs.
        QObject::connect(widget, &QComboBox::activated, [this](int index) {
            if (updating_) return;
            RunEvent([this, index] {
                combo_.SetItemIndex(index);
                combo_.Click();
            });
        });
        // Clearing, adding or selecting entries can change the edit text too; without the flag,
        // such a change would overwrite the model's text during Update.
        QObject::connect(widget, &QComboBox::editTextChanged, [this](const QString& text) {
            if (!updating_) combo_.SetText(FromQString(text));
        });
        ApplyAll();
    }

  protected:
    void Update(Prop prop) override {
        auto* widget = static_cast<QComboBox*>(widget_.data());
        updating_ = true;
        if (prop == Prop::Items) {
            SyncLines(
                shown_, combo_.Items().Lines(), widget,
                [](QComboBox* w, const QString& s) { w->addItem(s); },
                [](QComboBox* w) { w->clear(); });
        }
        if (prop == Prop::Items || prop == Prop::Selection) {
            widget->setCurrentIndex(combo_.ItemIndex());
        }
        // The edit text is the model's, whatever the selection did to it.
        const QString text = ToQString(combo_.GetText());
        // setEditText would move the cursor, so text that already matches, such as what the user
        // just typed, is left alone.
        if (widget->currentText() != text) widget->setEditText(text);
        updating_ = false;
    }

  private:
    TComboBox& combo_;
    std::vector<Text> shown_;
    bool updating_ = false;
};

// ---- controls with widgets of their own ----

class ProvidedBinding : public ControlBinding {
  public:
    ProvidedBinding(TControl& control, QWidget* widget) : ControlBinding(control, widget) {
        // Takes the place of ApplyAll, which would also put the model's font on a widget that
        // brings its own look.
        for (Prop prop : {Prop::Bounds, Prop::Visible}) ModelChanged(prop);
    }

  protected:
    void ApplyColors() override {}
};

}  // namespace

// The parent owns the new widget; the binding only points to it. The first matching test wins, so
// a class derived from one of these needs its test before that of its base. The form window skips
// a component that gets nullptr.
std::unique_ptr<ControlBinding> BindControl(TComponent& component, QWidget* parent) {
    if (auto* edit = dynamic_cast<TEdit*>(&component)) {
        return std::make_unique<EditBinding>(*edit, parent);
    }
    if (auto* label = dynamic_cast<TLabel*>(&component)) {
        return std::make_unique<LabelBinding>(*label, parent);
    }
    if (auto* button = dynamic_cast<TButton*>(&component)) {
        return std::make_unique<ButtonBinding>(*button, parent);
    }
    if (auto* panel = dynamic_cast<TPanel*>(&component)) {
        return std::make_unique<PanelBinding>(*panel, parent);
    }
    if (auto* list = dynamic_cast<TListBox*>(&component)) {
        return std::make_unique<ListBoxBinding>(*list, parent);
    }
    if (auto* combo = dynamic_cast<TComboBox*>(&component)) {
        return std::make_unique<ComboBoxBinding>(*combo, parent);
    }
    return nullptr;
}

std::unique_ptr<ControlBinding> BindProvidedWidget(TControl& control, QWidget* widget,
                                                   QWidget* parent) {
    // setParent hides the widget, so it has to come before the binding, whose constructor applies
    // the model's visibility and its place within the new parent.
    widget->setParent(parent);
    return std::make_unique<ProvidedBinding>(control, widget);
}

}  // namespace platform::qt::widgets
