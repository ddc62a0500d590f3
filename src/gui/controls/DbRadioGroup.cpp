/*
 * Ties a row of radio buttons to stored texts. Each button's id in the QButtonGroup is its index
 * in m_buttons, and m_values holds the stored text at that same index, so value and setValue
 * translate between a chosen button and a field text through that shared index. The box's look is
 * one style sheet that applyStyle rebuilds from the box marks and the caption colour, so every
 * setter of these goes through it. bindField hands the group to an EditorBinding: loading calls
 * setValue, storing writes value or clears the field, and a user's click reaches the binding
 * through valueEdited.
 */
#include "controls/DbRadioGroup.h"

#include "controls/EditorBinding.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

DbRadioGroup::DbRadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 2, 2);
    layout->setSpacing(4);
    // idClicked follows the buttons' clicked signal, which setChecked does not send, so
    // valueEdited means an operator's choice and never a setValue.
    connect(m_group, &QButtonGroup::idClicked, this, &DbRadioGroup::valueEdited);
    // Builds the first style sheet from invalid colours: a thin default frame on a white
    // background.
    setBoxMarks(QColor(), QColor());
}

void DbRadioGroup::setBoxMarks(const QColor &background, const QColor &frame)
{
    m_background = background;
    m_frame = frame;
    applyStyle();
}

// The caption's colour is part of the style sheet too: a sheet set anew would otherwise take the
// caption back to the theme's colour.
void DbRadioGroup::applyStyle()
{
    const QColor &background = m_background;
    const QColor &frame = m_frame;
    const auto css = [](const QColor &colour) { return colour.name(QColor::HexRgb); };
    // The top margin is as tall as the caption, and the title is placed in that margin, so the
    // caption stands above the frame.
    const int captionHeight = fontMetrics().height() + 1;
    setStyleSheet(QStringLiteral("DbRadioGroup { margin-top: %1px; border: %2px solid %3; border-radius: 2px;"
                                 " background: %4; }"
                                 " DbRadioGroup::title { subcontrol-origin: margin; subcontrol-position: top left;"
                                 " left: 0px; padding: 0px; %5 }")
                      .arg(captionHeight)
                      .arg(frame.isValid() ? 2 : 1)
                      .arg(frame.isValid() ? css(frame) : QStringLiteral("#b3a3cc"))
                      .arg(background.isValid() ? css(background) : QStringLiteral("white"))
                      .arg(m_captionColor.isValid() ? QStringLiteral("color: %1;").arg(css(m_captionColor)) : QString()));
}

void DbRadioGroup::setItems(const QStringList &captions)
{
    // Deleting an old button also takes it out of the group and the layout.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), this);
        // The id equals the index, which value uses to look up m_values.
        m_group->addButton(button, i);
        layout()->addWidget(button);
        m_buttons << button;
    }
    // Stored texts survive only while their count matches: values {"E","K"} stay for the captions
    // {"Erkek","Kadın"}, but three captions replace them with the captions themselves.
    if (m_values.size() != captions.size())
        m_values = captions;
}

QStringList DbRadioGroup::items() const
{
    QStringList captions;
    for (const QRadioButton *button : m_buttons)
        captions << button->text();
    return captions;
}

void DbRadioGroup::setValues(const QStringList &values)
{
    // The chosen stored text is kept across the change: under the new texts the item storing it is
    // chosen, or none.
    const QString current = value();
    m_values = values;
    setValue(current);
}

QRadioButton *DbRadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

QString DbRadioGroup::value() const
{
    const int chosen = m_group->checkedId();
    return chosen >= 0 && chosen < m_values.size() ? m_values.at(chosen) : QString();
}

void DbRadioGroup::setValue(const QString &value)
{
    // An empty value chooses nothing, even when an item stores an empty text; a text whose index
    // has no button chooses nothing too.
    const int index = value.isEmpty() ? -1 : int(m_values.indexOf(value));
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setChecked(true);
        return;
    }
    // An exclusive group never lets its last chosen button go by itself.
    m_group->setExclusive(false);
    for (QRadioButton *button : std::as_const(m_buttons))
        button->setChecked(false);
    m_group->setExclusive(true);
}

void DbRadioGroup::setCaptionColor(const QColor &color)
{
    if (color != m_captionColor) {
        m_captionColor = color;
        applyStyle();
    }
    // Without a colour the widget goes back to a default palette.
    if (!color.isValid()) {
        setPalette(QPalette());
        return;
    }
    QPalette colours = palette();
    // Styles draw the caption in the text or in the window-text colour; both are set.
    colours.setColor(QPalette::WindowText, color);
    colours.setColor(QPalette::Text, color);
    setPalette(colours);
}

QColor DbRadioGroup::captionColor() const
{
    // Read from the palette, so after an invalid colour this reports the palette's own caption
    // colour.
    return palette().color(QPalette::WindowText);
}

void DbRadioGroup::focusChoice()
{
    QAbstractButton *target = m_group->checkedButton();
    if (!target && !m_buttons.isEmpty())
        target = m_buttons.first();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void DbRadioGroup::bindField(EditorBinding &binding, DbRadioGroup *group, const QString &fieldName)
{
    binding.bindCustom(
        group, fieldName,
        [](QWidget *w, const Field &f) { static_cast<DbRadioGroup *>(w)->setValue(f.asString()); },
        [](QWidget *w, Field &f) {
            const QString chosen = static_cast<DbRadioGroup *>(w)->value();
            // With no item chosen the field is cleared rather than given an empty text.
            if (chosen.isEmpty())
                f.clear();
            else
                f.setAsString(chosen);
        });
    // The binding is the connection's context, so the captured reference is dropped together with
    // the binding.
    connect(group, &DbRadioGroup::valueEdited, &binding, [&binding, group] { binding.editorChanged(group); });
}
