#pragma once
#include <QString>

// How much of a long list a print preview takes. Every page of a preview is painted before it
// shows, so a list of many thousand rows (thousands of pages) would hold the window for minutes
// and take gigabytes. Beyond kPreviewRowLimit rows the operator is asked first, with the first
// rows as the answer that is ready at once.
class GridPrintScope {
public:
    static constexpr int kPreviewRowLimit = 1000;

    enum class Choice { FirstRows, AllRows, Cancel };

    static bool needsQuestion(int rows) { return rows > kPreviewRowLimit; }
    // The pages of the whole list, estimated from the pages a sample of its first rows made.
    static int estimatedPages(int samplePages, int sampleRows, int rows);
    // The question before a long list: how many rows, about how many pages, and what each
    // answer covers.
    static QString question(int rows, int estimatedPages);
    static QString firstRowsCaption();
    static QString allRowsCaption(int rows);
    // The preview's window title when it shows only the first rows of the list.
    static QString firstRowsNote(int shownRows, int rows);
};
