/*
 * A settings group that mirrors the system's daily scheduled run. Clicking the check box installs
 * or removes the run, and editing the time reinstalls it only when a run is installed. After each
 * change, refresh reads the state back through the DailySchedule and shows it. The schedule is
 * created on first use as a SystemSchedule for the working directory, unless setSchedule supplied
 * one before then; every call to it runs inside ErrorSink::guard.
 */
#include "schedule/ScheduleBox.h"

#include "db/ErrorSink.h"
#include "schedule/SystemSchedule.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>

ScheduleBox::ScheduleBox(QWidget *parent) : QGroupBox(QStringLiteral("OTOMATİK KAYIT"), parent)
{
    setObjectName(QStringLiteral("ScheduleBox"));
    m_enabled = new QCheckBox(QStringLiteral("Her gün otomatik kaydet"), this);
    m_enabled->setObjectName(QStringLiteral("chkotomatikkaydet"));
    // 23:30 is shown until an installed time is read from the system.
    m_time = new QTimeEdit(QTime(kDefaultHour, kDefaultMinute), this);
    m_time->setObjectName(QStringLiteral("tmeotomatikkaydet"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    auto *timeLabel = new QLabel(QStringLiteral("Saat:"), this);
    timeLabel->setBuddy(m_time);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblzamanlayicidurumu"));
    m_state->setWordWrap(true);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblzamanlayicinotu"));
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->addWidget(m_enabled, 0, 0);
    grid->addWidget(timeLabel, 0, 1, Qt::AlignRight);
    grid->addWidget(m_time, 0, 2);
    grid->addWidget(m_state, 1, 0, 1, 3);
    grid->addWidget(m_note, 2, 0, 1, 3);
    grid->setColumnStretch(0, 1);

    // clicked, not toggled: setChecked in showState does not emit clicked, so showing the state
    // never installs or removes anything.
    connect(m_enabled, &QCheckBox::clicked, this, &ScheduleBox::enabledClicked);
    // editingFinished fires on Enter or when focus leaves the field, not on each keystroke.
    // setTime in showState does not fire it either.
    connect(m_time, &QTimeEdit::editingFinished, this, &ScheduleBox::timeEdited);
    // Shows the not-installed state until refresh is called; the constructor does not read the
    // system.
    showState(false, QTime(), QString());
}

ScheduleBox::~ScheduleBox() = default;

void ScheduleBox::setSchedule(std::unique_ptr<DailySchedule> schedule)
{
    m_schedule = std::move(schedule);
}

// The program's own folder run: the working directory holds the register, and the scheduler
// starts this same program there.
DailySchedule &ScheduleBox::schedule()
{
    // Created on first use only, so a schedule given by setSchedule before that point means no
    // system schedule is ever built.
    if (!m_schedule)
        m_schedule = std::make_unique<SystemSchedule>(ScheduledRun(QDir::currentPath(), QCoreApplication::applicationFilePath()));
    return *m_schedule;
}

void ScheduleBox::refresh()
{
    DailySchedule &current = schedule();
    // Without a scheduler the whole group is disabled. The state is reset to not installed, and
    // the label explains why.
    if (!current.available()) {
        setEnabled(false);
        showState(false, QTime(), QString());
        m_state->setText(QStringLiteral("Bu sistemde zamanlayıcı bulunamadı (systemd kullanıcı oturumu veya cron)."));
        return;
    }
    setEnabled(true);
    // If read fails inside the guard, state keeps its default-constructed values, and those are
    // what is shown.
    DailySchedule::State state;
    ErrorSink::guard([&] { state = current.read(); });
    showState(state.installed, state.time, state.mechanism);
    // The schedule's note appears only for an installed run, and is hidden when it is empty.
    m_note->setText(state.installed ? current.note() : QString());
    m_note->setVisible(!m_note->text().isEmpty());
}

void ScheduleBox::showState(bool installed, const QTime &time, const QString &mechanism)
{
    m_installed = installed;
    // m_installedTime is cleared when nothing is installed. timeEdited compares against it to tell
    // whether the time really changed.
    m_installedTime = installed ? time : QTime();
    m_enabled->setChecked(installed);
    // The editor keeps the user's time when nothing is installed or the installed time could not
    // be read.
    if (installed && time.isValid())
        m_time->setTime(time);
    if (!installed)
        m_state->setText(QStringLiteral("Otomatik kayıt kurulu değil."));
    else if (time.isValid())
        m_state->setText(QStringLiteral("Kurulu: her gün %1 (%2).").arg(time.toString(QStringLiteral("HH:mm")), mechanism));
    else
        m_state->setText(QStringLiteral("Kurulu, saati okunamadı (%1).").arg(mechanism));
    m_note->setVisible(!m_note->text().isEmpty());
}

// Whether it succeeds or not, refresh then shows what the system actually holds.
void ScheduleBox::enabledClicked(bool checked)
{
    ErrorSink::guard([&] {
        if (checked)
            schedule().install(m_time->time());
        else
            schedule().remove();
    });
    refresh();
}

// A new time replaces an installed run; without one it only waits for the box to be ticked.
void ScheduleBox::timeEdited()
{
    // Installed at 23:30: editing back to 23:30 does nothing, while 22:00 installs a run that
    // replaces it.
    if (!m_installed || m_time->time() == m_installedTime)
        return;
    ErrorSink::guard([&] { schedule().install(m_time->time()); });
    refresh();
}
