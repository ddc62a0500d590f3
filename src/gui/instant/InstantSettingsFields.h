#pragma once

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QWidget;

// The settings window's lines for notifying after saves: the switch, the grouping delay in
// seconds and the alarm threshold in minutes. The settings window binds them to the settings
// row like its other fields.
class InstantSettingsFields {
public:
    static constexpr const char *kSwitchCaption = "Kayıttan sonra otomatik bildir";
    static constexpr const char *kDelayCaption = "Bekleme süresi (saniye, 0 = hemen)";
    static constexpr const char *kAlarmCaption = "Bildirilmeyen misafir uyarısı (dakika)";

    struct Editors {
        QCheckBox *enabled = nullptr;
        QLineEdit *delaySeconds = nullptr;
        QLineEdit *alarmMinutes = nullptr;
    };

    // Adds the lines to the grid from `row` on (it takes three rows) and returns the editors.
    static Editors addTo(QGridLayout &grid, int row, QWidget *area);
};
