/*
 * Builds the pieces that server windows share: a header panel with the caption and the server
 * picture, word-wrapped grey notes, and a margin-free column that puts the header above the body.
 */
#include "server/ServerWindowFrame.h"

#include "controls/TVrnHeaderPanel.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

TVrnHeaderPanel *ServerWindowFrame::header(QDialog *window, IconList *icons, const QString &caption)
{
    auto *panel = new TVrnHeaderPanel(window);
    // Without an icon list, the header shows only the caption.
    if (icons) {
        panel->setImages(icons);
        panel->setImageIndex(kServerIcon);
    }
    panel->LabelCap()->setText(caption);
    return panel;
}

QLabel *ServerWindowFrame::note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #555555;"));
    return label;
}

void ServerWindowFrame::stack(QDialog *window, QWidget *header, QWidget *body)
{
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    // Stretch factor 1 gives the body all the spare height.
    layout->addWidget(body, 1);
}
