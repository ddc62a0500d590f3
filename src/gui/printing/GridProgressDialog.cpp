#include "printing/GridProgressDialog.h"

#include "db/AppError.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>

GridProgressDialog::GridProgressDialog(QWidget *parent) : m_parent(parent)
{
    m_running.start();
    m_sinceRefresh.start();
}

GridProgressDialog::~GridProgressDialog()
{
    delete m_dialog.data();
}

void GridProgressDialog::start(const QString &label, int total)
{
    m_label = label;
    m_total = total;
    if (m_dialog) {
        m_dialog->setLabelText(label);
        m_dialog->setRange(0, total);
        m_dialog->setValue(0);
    }
}

void GridProgressDialog::advance(int done)
{
    if (m_sinceRefresh.elapsed() < kRefreshMs && done < m_total)
        return;
    m_sinceRefresh.restart();
    if (!m_dialog && m_running.elapsed() >= kShowAfterMs)
        showDialog();
    if (!m_dialog)
        return;
    m_dialog->setValue(std::min(done, m_total));
    // The bar is modal: what is handled here is its painting and its "İptal".
    QCoreApplication::processEvents();
    if (m_stopped)
        throw SilentAbort();
}

void GridProgressDialog::showDialog()
{
    // Created only now: the dialog's own timer would show it after its own delay otherwise.
    auto *dialog = new QProgressDialog(m_label, QString(), 0, m_total, m_parent);
    // With the icon of the message boxes' "İptal": a text-only button clips the dot of its İ.
    auto *cancel = new QPushButton(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton),
                                   QStringLiteral("İptal"), dialog);
    dialog->setCancelButton(cancel);
    dialog->setWindowTitle(QStringLiteral("Lütfen bekleyin"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setMinimumWidth(420);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] { m_stopped = true; });
    m_dialog = dialog;
    dialog->show();
}
