#pragma once
// Texts of the window layer (navigator hints, info text, delete confirmation, find panel, grid messages) by
// key, in the language loaded from a translation file. Until a file is loaded, or for a key the file lacks,
// the built-in Spanish text of the key applies.
//
// The file is an INI file with one section per language number ("[2058]" Spanish as used in Mexico):
//     [2058]
//     Navigator.Insert=Insertar registro
#include <QHash>
#include <QString>
#include <QStringList>

namespace ui {

namespace TextKeys {
inline constexpr const char* NavigatorFirst = "Navigator.First";
inline constexpr const char* NavigatorPriorPage = "Navigator.PriorPage";
inline constexpr const char* NavigatorPrior = "Navigator.Prior";
inline constexpr const char* NavigatorNext = "Navigator.Next";
inline constexpr const char* NavigatorNextPage = "Navigator.NextPage";
inline constexpr const char* NavigatorLast = "Navigator.Last";
inline constexpr const char* NavigatorInsert = "Navigator.Insert";
inline constexpr const char* NavigatorAppend = "Navigator.Append";
inline constexpr const char* NavigatorDelete = "Navigator.Delete";
inline constexpr const char* NavigatorEdit = "Navigator.Edit";
inline constexpr const char* NavigatorPost = "Navigator.Post";
inline constexpr const char* NavigatorCancel = "Navigator.Cancel";
inline constexpr const char* NavigatorRefresh = "Navigator.Refresh";
inline constexpr const char* NavigatorSaveBookmark = "Navigator.SaveBookmark";
inline constexpr const char* NavigatorGotoBookmark = "Navigator.GotoBookmark";
inline constexpr const char* NavigatorFilter = "Navigator.Filter";
// "[RecordIndex]" and "[RecordCount]" stand for the current row's number and the number of rows.
inline constexpr const char* NavigatorInfoText = "Navigator.InfoText";
inline constexpr const char* DeleteConfirmation = "Navigator.DeleteConfirmation";
inline constexpr const char* DeleteConfirmationCaption = "Navigator.DeleteConfirmationCaption";
inline constexpr const char* FindPlaceholder = "Grid.FindPlaceholder";
inline constexpr const char* FindButton = "Grid.FindButton";
inline constexpr const char* FindClear = "Grid.FindClear";
inline constexpr const char* GridNoData = "Grid.NoData";
// "%1" stands for the text that was typed.
inline constexpr const char* GridInvalidCurrency = "Grid.InvalidCurrency";
inline constexpr const char* GridInvalidDate = "Grid.InvalidDate";
// The buttons of a view's separate edit form.
inline constexpr const char* EditFormOk = "Grid.EditFormOk";
inline constexpr const char* EditFormCancel = "Grid.EditFormCancel";
}  // namespace TextKeys

class Translation {
public:
    // Loads the section of `language` from the file and makes it current; false (and nothing current) when
    // the file is missing or has no such section.
    static bool Load(const QString& fileName, int language);
    static void Clear();
    static bool Active();
    static int Language();
    // The loaded text of `key`, or `fallback` when none is loaded. "\n" in the file stands for a line break.
    static QString Text(const char* key, const QString& fallback);
    static QString Text(const QString& key, const QString& fallback);
    // The loaded text of one of the TextKeys, or its built-in Spanish text.
    static QString Text(const char* key);
    static QString DefaultText(const char* key);
    // Every key the window layer reads.
    static QStringList Keys();
    static qsizetype Count();
};

}  // namespace ui
