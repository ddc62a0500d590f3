#pragma once
#include <QString>

class IconList;
class QDialog;
class QLabel;
class QWidget;
class TVrnHeaderPanel;

// What the server windows share around their own controls: the header with the server's picture
// and the caption, the grey notes between the controls, and the header stacked over the body.
class ServerWindowFrame {
public:
    static TVrnHeaderPanel *header(QDialog *window, IconList *icons, const QString &caption);
    static QLabel *note(const QString &text, QWidget *parent);
    static void stack(QDialog *window, QWidget *header, QWidget *body);

    static constexpr int kServerIcon = 121;
};
