// The export dialog driven as a user drives it: records of the stream ring file written
// as converted or raw values, the layouts, the overwrite question, Cancel, progress, and
// failures that are reported as such.
#include "ConfigTestSupport.h"

#include "ExportDlg.h"
#include "ControlsTestSupport.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace
{
// Fifteen titles, each closed by a semicolon, the last one included. Splitting a line at the
// semicolons therefore gives 16 parts, the last of them empty. Umlauts are single ANSI bytes, not
// UTF-8.
const char* const kHeaderCsv =
    "\"TimeStamp\";\"Sinus ADC\";\"Sinus Offset\";\"Sinus Gain\";\"Sinus korr. ADC\";\"Cosinus ADC\";"
    "\"Cosinus Offset\";\"Cosinus Gain\";\"Cosinus korr. ADC\";\"Betrag X/Y\";\"Phase (PHI)\";\"Vektor (BQ)\";"
    "\"Messwert\";\"Z\xE4hlwert\";\"Differenz Z\xE4hlwerte\";\r\n";

// Takes the bytes as they are, without text-mode translation, so that the tests can check the CR
// LF line ends themselves.
std::string ReadFileText(const std::string& path)
{
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Lines including their CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    // A remainder without CR LF becomes a last line of its own, so a cut-off line is visible to
    // the caller. Text ending in CR LF adds no empty line, and empty text gives no lines.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end + 2 - start));
        start = end + 2;
    }
    return lines;
}

// Drops the last two characters as the line end without checking them, so it expects lines as
// Lines returns them. A separator at the end yields an empty last field: "1;2;" followed by CR LF
// gives "1", "2" and "".
std::vector<std::string> Fields(const std::string& line, char sep)
{
    std::vector<std::string> f;
    std::string body = line.substr(0, line.size() >= 2 ? line.size() - 2 : 0);
    size_t start = 0, pos;
    while ((pos = body.find(sep, start)) != std::string::npos)
    {
        f.push_back(body.substr(start, pos - start));
        start = pos + 1;
    }
    f.push_back(body.substr(start));
    return f;
}

// The application's export settings for one test, and the ring file closed after.
struct ExportFixture
{
    AppStateScope state;
    CTempFolder ringFolder;
    CTempFolder exportFolder;
    // Type 0 exports converted values, 1 raw values; format 0 writes .csv with semicolons, 1
    // writes .dat2 with spaces. With overwrite 0 the dialog asks before it replaces a file.
    ExportFixture(int type, int format, int overwrite)
    {
        theApp.BuildTables();
        std::string dir = exportFolder.Path();
        // The folder's path ends in a separator, and the setting is given without it.
        dir.pop_back();
        theApp.m_Options.strExportDirectory = dir.c_str();
        theApp.m_Options.nExportType = type;
        theApp.m_Options.nExportFormat = format;
        theApp.m_Options.bExportOverwrite = overwrite;
    }
    // The destructor body runs before the members are destroyed, so the ring file is closed while
    // its folder object still exists.
    ~ExportFixture() { theApp.m_StreamFile.Close(); }
    std::string File(const char* ext) const { return exportFolder.File((std::string("Telv_Export") + ext).c_str()); }
};

struct ExportRun
{
    INT_PTR result = 0;
    std::string status;
    std::string cancelText;
    // The -1 stays in place if the script never gets as far as reading the progress bar, and so
    // cannot be taken for a real position.
    int progressPos = -1, progressMax = -1;
};

// Opens the export dialog, clicks "Exportieren" and waits until the export is over (or,
// with cancelAfterChunk, clicks Cancel after the first chunk of records); then closes it.
ExportRun RunExport(bool cancelAfterChunk = false)
{
    CExportDlg dlg;
    ExportRun run;
    int phase = 0;
    // Set up before DoModal, which does not return until the dialog closes. The script is called
    // again and again while the dialog runs; false means "not finished", true ends it.
    ModalScript script([&]() -> bool {
        HWND h = dlg.m_hWnd;
        if (!h || !::IsWindowVisible(h))
            return false;
        if (phase == 0)
        {
            EXPECT_EQ("Schlie\xDF" "en", ItemText(h, IDCANCEL));
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, IDOK)));
            ClickButton(h, IDOK);
            // Returns after the click so that the dialog can go on processing messages; the export
            // advances by a timer and could not proceed otherwise.
            phase = 1;
            return false;
        }
        // A record index above 0 means that at least one chunk is written. The flag is cleared
        // after the click so that Cancel is pressed once; the same button closes the dialog when
        // the export is over.
        if (cancelAfterChunk && dlg.m_nStep == CExportDlg::STEP_RECORDS && dlg.m_nRecordIndex > 0)
        {
            ClickButton(h, IDCANCEL);
            cancelAfterChunk = false;
        }
        // A timer id other than 0 means the export is still running. The results are read after
        // that and before the closing click, while the controls still exist.
        if (dlg.m_nTimerId != 0)
            return false;
        run.status = ItemText(h, IDC_EXPORT_STATUS);
        run.cancelText = ItemText(h, IDCANCEL);
        PumpPaint(h);
        SaveWindowShot(h, "telv_export.bmp");
        HWND progress = ::GetDlgItem(h, IDC_EXPORT_PROGRESS);
        run.progressPos = static_cast<int>(::SendMessageA(progress, PBM_GETPOS, 0, 0));
        // With FALSE, PBM_GETRANGE returns the upper limit of the range.
        run.progressMax = static_cast<int>(::SendMessageA(progress, PBM_GETRANGE, FALSE, 0));
        ClickButton(h, IDCANCEL);
        return true;
    });
    run.result = dlg.DoModal();
    return run;
}

// A locale with the decimal comma for the duration of a test, when the runtime has one.
struct CommaLocale
{
    std::string saved;
    bool active = false;
    CommaLocale()
    {
        // The name is copied because a later setlocale call may overwrite the string that the
        // pointer refers to.
        saved = std::setlocale(LC_ALL, nullptr);
        // Tries two spellings of the locale name. If neither is installed the locale stays as it
        // was, active remains false and the test runs with the decimal point.
        if (std::setlocale(LC_ALL, "German_Germany.1252") || std::setlocale(LC_ALL, "German"))
            active = std::localeconv()->decimal_point[0] == ',';
    }
    ~CommaLocale() { std::setlocale(LC_ALL, saved.c_str()); }
};
} // namespace

TEST(Export, TwoHundredFiftyRecordsAsCsvWithTheirRunningIndexes)
{
    ExportFixture fx(0, 0, 1);
    CommaLocale comma;
    // The counters run from 1000 to 1249, while the time stamp column is expected to count from 0.
    // The different starting points keep the two from being confused.
    std::vector<_STRUCT_FPGAVALUES> records = MarkedRecords(1000, 250);
    for (size_t i = 0; i < records.size(); ++i)
    {
        records[i].nSinGain = 1024;
        records[i].nCosOffset = 100 + static_cast<int>(i);
    }
    FillRing(fx.ringFolder, 1000, records);

    const ExportRun run = RunExport();
    EXPECT_EQ(IDCANCEL, run.result);
    EXPECT_EQ("Exportieren erfolgreich abgeschlossen.", run.status);
    EXPECT_EQ("Schlie\xDF" "en", run.cancelText);
    // One step for the header and one for each of the 250 records.
    EXPECT_EQ(251, run.progressMax);
    EXPECT_EQ(251, run.progressPos);

    const std::string text = ReadFileText(fx.File(".csv"));
    ASSERT_FALSE(text.empty());
    // The file must not start with a UTF-8 byte order mark.
    EXPECT_NE("\xEF\xBB\xBF", text.substr(0, 3));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(251u, lines.size());
    EXPECT_EQ(kHeaderCsv, lines[0]);
    for (size_t i = 1; i < lines.size(); ++i)
    {
        // Guards the substr below: with fewer than 3 characters, size() - 3 would wrap around to a
        // huge position.
        ASSERT_GE(lines[i].size(), 3u);
        EXPECT_EQ(";\r\n", lines[i].substr(lines[i].size() - 3)) << "line " << i;
        const std::vector<std::string> f = Fields(lines[i], ';');
        ASSERT_EQ(16u, f.size()) << "line " << i;   // 15 fields, each closed by ';'
        EXPECT_EQ(std::to_string(i - 1), f[0]);
        EXPECT_EQ("", f[15]);
        // Under a decimal-comma locale a number formatted with the C runtime's default would
        // contain a comma, so this catches output that follows the locale.
        EXPECT_EQ(std::string::npos, lines[i].find(',')) << lines[i];
    }
    // Counter 1000 + k in "Messwert", its negative in "Zählwert"; the decimal point is ".".
    EXPECT_EQ("1000", Fields(lines[1], ';')[12]);
    EXPECT_EQ("1249", Fields(lines[250], ';')[12]);
    EXPECT_NE(std::string::npos, Fields(lines[1], ';')[3].find('.'));
    if (comma.active)
        SUCCEED() << "exported under a decimal-comma locale";

    // A copy for the spreadsheet reader that checks the file after this program.
    char module[MAX_PATH];
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    // Keeps the path of the test program up to and including its last separator, so the copy lands
    // beside the executable. It must be made before fx goes out of scope with its export folder.
    std::string copy(module);
    copy = copy.substr(0, copy.find_last_of("\\/") + 1) + "telv_export_sample.csv";
    EXPECT_TRUE(::CopyFileA(fx.File(".csv").c_str(), copy.c_str(), FALSE));
}

TEST(Export, RawValuesAsDat2WithTheirHexWidths)
{
    ExportFixture fx(1, 1, 1);
    _STRUCT_FPGAVALUES r;
    // Clears the whole record first, so that the fields not set below are expected as zeros.
    std::memset(&r, 0, sizeof(r));
    r.nSinAdc = -1;
    r.nCosAdc = -32768;
    r.llCounter = -1;
    r.llCounter2 = 0x100000000LL;
    r.nSinOffset = 0x1234;
    r.nSinGain = 0x7FF;
    r.nCosCorr = -2;
    r.nReserved52 = 5;
    FillRing(fx.ringFolder, 1000, {r, MarkedRecord(7)});

    const ExportRun run = RunExport();
    EXPECT_EQ("Exportieren erfolgreich abgeschlossen.", run.status);
    const std::vector<std::string> lines = Lines(ReadFileText(fx.File(".dat2")));
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(0u, lines[0].find("\"TimeStamp\" \"Sinus ADC\" \"Sinus Offset\" "));
    EXPECT_EQ(" \r\n", lines[0].substr(lines[0].size() - 3));
    // Raw values are sign-extended: -1 and -32768 appear with 8 digits as 0xFFFFFFFF and
    // 0xFFFF8000, the two 64-bit counters with 16. The two spaces after 0xFFFFFFFE enclose an
    // empty field, as "Betrag X/Y" has no raw value.
    EXPECT_EQ("0 0xFFFFFFFF 0x00001234 0x000007FF 0x00000000 0xFFFF8000 0x00000000 0x00000000 0xFFFFFFFE  "
              "0x00000000 0x00000000 0xFFFFFFFFFFFFFFFF 0x0000000100000000 0x00000005 \r\n",
              lines[1]);
    // A small positive ADC value is padded to 4 digits, so 7 is 0x0007, although a negative one
    // takes 8.
    EXPECT_EQ("1 0x0007 ", lines[2].substr(0, 9));
}

TEST(Export, AnEmptyRingGivesTheHeaderOnlyAndAFullRingStartsWithItsOldestRecord)
{
    {
        // The two parts have blocks of their own so that the first fixture closes the ring file
        // before the second one fills a new ring.
        ExportFixture fx(1, 0, 1);
        FillRing(fx.ringFolder, 1000, {});
        const ExportRun run = RunExport();
        EXPECT_EQ("Exportieren erfolgreich abgeschlossen.", run.status);
        EXPECT_EQ(1, run.progressMax);
        EXPECT_EQ(1, run.progressPos);
        EXPECT_EQ(Lines(ReadFileText(fx.File(".csv"))).size(), 1u);
    }
    {
        ExportFixture fx(1, 0, 1);
        FillRing(fx.ringFolder, 100, MarkedRecords(0, 100));
        int written = 0;
        const std::vector<_STRUCT_FPGAVALUES> more = MarkedRecords(100, 50);
        // The ring holds 100 records, counters 0 to 99. Appending 100 to 149 displaces 0 to 49, so
        // the export has to begin at 50, 0x32, and end at 149, 0x95.
        ASSERT_EQ(1, theApp.m_StreamFile.Append(more.data(), 50, &written));
        RunExport();
        const std::vector<std::string> lines = Lines(ReadFileText(fx.File(".csv")));
        ASSERT_EQ(101u, lines.size());
        // Messwert of the oldest record still held: 50; the newest: 149.
        EXPECT_EQ("0x0000000000000032", Fields(lines[1], ';')[12]);
        EXPECT_EQ("0x0000000000000095", Fields(lines[100], ';')[12]);
    }
}

TEST(Export, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes)
{
    struct Case
    {
        int answer;
        INT_PTR result;
        const char* status;
        bool replaced;
    };
    // The result is IDCANCEL in each row because the script closes the dialog with that button
    // whatever the question was answered.
    const Case cases[] = {
        {IDYES, IDCANCEL, "Exportieren erfolgreich abgeschlossen.", true},
        {IDNO, IDCANCEL, "Es wurden keine Daten exportiert.", false},
        {IDCANCEL, IDCANCEL, "", false},
    };
    for (const Case& c : cases)
    {
        ExportFixture fx(0, 0, 0);
        FillRing(fx.ringFolder, 1000, MarkedRecords(0, 3));
        ASSERT_TRUE(WriteWholeFile(fx.File(".csv"), {'o', 'l', 'd'}));
        MessageBoxResponder responder;
        // Queued before the dialog opens, since the question appears as soon as the export button
        // is clicked.
        responder.Queue(c.answer);
        CExportDlg dlg;
        bool clicked = false;
        ExportRun run;
        ModalScript script([&]() -> bool {
            HWND h = dlg.m_hWnd;
            if (!h || !::IsWindowVisible(h))
                return false;
            if (!clicked)
            {
                ClickButton(h, IDOK);
                clicked = true;
                return false;
            }
            if (dlg.m_nTimerId != 0)
                return false;
            run.status = ItemText(h, IDC_EXPORT_STATUS);
            ClickButton(h, IDCANCEL);
            return true;
        });
        run.result = dlg.DoModal();
        EXPECT_EQ(c.result, run.result) << c.answer;
        ASSERT_EQ(1u, responder.seen.size()) << c.answer;
        EXPECT_EQ("Die Datei Telv_Export.csv existiert bereits. \xDC" "berschreiben?", responder.seen[0].text);
        // After Cancel the status text is left out of the comparison; the file's content is
        // checked for each answer.
        if (c.answer != IDCANCEL) {
            EXPECT_EQ(c.status, run.status) << c.answer;
        }
        const std::string text = ReadFileText(fx.File(".csv"));
        EXPECT_EQ(c.replaced, text != "old") << c.answer;
        if (c.replaced) {
            // The header and three records.
            EXPECT_EQ(4u, Lines(text).size());
        }
    }
}

TEST(Export, CancelDuringTheRecordsLeavesTheLinesWrittenSoFar)
{
    ExportFixture fx(0, 0, 1);
    FillRing(fx.ringFolder, 10000, MarkedRecords(0, 5000));
    const ExportRun run = RunExport(true);
    EXPECT_EQ("Abbruch durch Benutzer", run.status);
    EXPECT_EQ("Schlie\xDF" "en", run.cancelText);
    const std::vector<std::string> lines = Lines(ReadFileText(fx.File(".csv")));
    // Cancel is clicked after the first chunk, so at least the header and 100 records are there;
    // fewer than 5001 lines proves that the export really stopped early.
    ASSERT_GE(lines.size(), 101u);
    EXPECT_LT(lines.size(), 5001u);
    // Records are written in chunks of 100, so without the header the number of lines is a
    // multiple of 100. A remainder would mean that a chunk was cut in the middle.
    EXPECT_EQ(1u, (lines.size() - 1) % 100 == 0 ? 1u : 0u);
    // The file was closed: a new export may replace it.
    const ExportRun again = RunExport();
    EXPECT_EQ("Exportieren erfolgreich abgeschlossen.", again.status);
    EXPECT_EQ(5001u, Lines(ReadFileText(fx.File(".csv"))).size());
}

TEST(Export, AFileThatCannotBeCreatedIsReportedAndNeverCalledASuccess)
{
    ExportFixture fx(0, 0, 1);
    FillRing(fx.ringFolder, 1000, MarkedRecords(0, 10));
    // A folder of the export file's name: the file cannot be created there.
    ASSERT_TRUE(::CreateDirectoryA(fx.File(".csv").c_str(), nullptr));
    MessageBoxResponder responder;
    const ExportRun run = RunExport();
    ::RemoveDirectoryA(fx.File(".csv").c_str());
    EXPECT_NE(std::string::npos, run.status.find("konnte nicht angelegt werden. Es wurden keine Daten exportiert."));
    // The success text contains this word, so its absence shows that the failure was not followed
    // by a success message.
    EXPECT_EQ(std::string::npos, run.status.find("erfolgreich"));
    ASSERT_EQ(1u, responder.seen.size());
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), responder.seen[0].icon);
    EXPECT_NE(std::string::npos, responder.seen[0].text.find("Telv_Export.csv konnte nicht angelegt werden"));
    EXPECT_EQ("Schlie\xDF" "en", run.cancelText);
}

TEST(Export, WithoutAnExistingFolderExportStaysDisabled)
{
    ExportFixture fx(0, 0, 1);
    theApp.m_Options.strExportDirectory = (fx.exportFolder.Path() + "missing").c_str();
    CExportDlg dlg;
    // Both variables start with the opposite of what is expected, so the test fails if the script
    // never reads the dialog.
    bool enabled = true;
    std::string dir = "x";
    ModalScript script([&]() -> bool {
        HWND h = dlg.m_hWnd;
        if (!h || !::IsWindowVisible(h))
            return false;
        enabled = ::IsWindowEnabled(::GetDlgItem(h, IDOK)) != FALSE;
        dir = ItemText(h, IDC_EXPORT_DIR);
        ClickButton(h, IDCANCEL);
        return true;
    });
    dlg.DoModal();
    EXPECT_FALSE(enabled);
    // The missing folder is not shown as the export directory either; the field stays empty.
    EXPECT_EQ("", dir);
}
