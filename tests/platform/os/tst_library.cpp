/*
 * Exercises os::Library, which maps a Windows-style library name to a Linux shared-object name,
 * looks for it first in the search folders and otherwise hands the bare name to the system loader,
 * raising rtl::EOSError when loading or symbol lookup fails. By default the search folders are
 * only the executable's folder; os::ScopedLibrarySearch replaces that list for its lifetime and
 * restores the previous one when it ends. Tests needing a library without one export copy the
 * partial build into a TestFolder under the full library's name and point the search there. The
 * dlopen probes with RTLD_NOLOAD then check that destroying a Library, or finishing
 * CallLibraryFunction, leaves the file unloaded.
 */
#include "platform/os/Library.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QtTest>
#include <optional>

#include <dlfcn.h>

using testsupport::TestFolder;

class TestLibrary : public QObject {
    Q_OBJECT

private:
    // A folder holding the partial stand-in of the crypt library under the real library's name.
    static QString StandIn(const TestFolder& folder)
    {
        // The copy takes the full library's file name, so a later search for the Windows name of
        // the crypt library lands on it.
        const QString target = folder.File(QStringLiteral("libQuelbCrypt.so"));
        QFile::copy(os::Library::ExecutableFolder() + QStringLiteral("/libQuelbCryptPartial.so"), target);
        return target;
    }

private slots:
    // Rows cover the mapping rules: a .dll extension of any case is dropped, lib and .so are
    // added, names already ending in .so or a versioned .so are kept, the folder part is kept, and
    // backslashes become slashes, so "bin\\X.dll" becomes "bin/libX.so".
    void fileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows name") << "QuelbCrypt.dll"
                                      << "libQuelbCrypt.so";
        QTest::newRow("upper-case extension") << "VRX05.DLL"
                                              << "libVRX05.so";
        QTest::newRow("bare name") << "QuelbCrypt"
                                   << "libQuelbCrypt.so";
        QTest::newRow("linux name kept") << "libQuelbCrypt.so"
                                         << "libQuelbCrypt.so";
        QTest::newRow("versioned name kept") << "libc.so.6"
                                             << "libc.so.6";
        QTest::newRow("folder kept") << "/opt/suite/VRX06.dll"
                                     << "/opt/suite/libVRX06.so";
        QTest::newRow("backslashes") << "bin\\QuelbCrypt.dll"
                                     << "bin/libQuelbCrypt.so";
    }
    void fileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(os::Library::FileName(name), expected);
    }

    // With no override the search list is just the executable's folder, so a library beside the
    // test binary is found there and Path reports the joined full path rather than the name as
    // given.
    void executableFolderFirst()
    {
        const QString folder = os::Library::ExecutableFolder();
        QCOMPARE(folder, QCoreApplication::applicationDirPath());
        QCOMPARE(os::Library::SearchFolders(), QStringList{folder});
        os::Library library(QStringLiteral("QuelbCrypt.dll"));
        QCOMPARE(library.Path(), folder + QStringLiteral("/libQuelbCrypt.so"));
        QVERIFY(library.Symbol("Encrypt") != nullptr);
    }

    void systemSearchAfterwards()
    {
        // A name found in no search folder is passed on to the system loader, so Path keeps the
        // bare name exactly as given.
        os::Library library(QStringLiteral("libc.so.6"));
        QCOMPARE(library.Path(), QStringLiteral("libc.so.6"));
        QVERIFY(library.Symbol("strlen") != nullptr);
    }

    void missingLibrary_data()
    {
        QTest::addColumn<bool>("override");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty search folder") << true << "QuelbCrypt.dll";
        QTest::newRow("nowhere on the system") << false << "NoSuchLibraryAnywhere.dll";
    }
    // Both ways of not finding a file end in the same error: an empty override folder hides the
    // copy beside the executable, and the second row exists nowhere. The message must name the
    // mapped Linux file name, not the Windows one, and contain 126.
    void missingLibrary()
    {
        QFETCH(bool, override);
        QFETCH(QString, name);
        TestFolder empty;
        // The optional lets one body run with or without an override; emplace opens the scope, and
        // it closes when the optional is destroyed at the end of the function.
        std::optional<os::ScopedLibrarySearch> search;
        if (override) search.emplace(QStringList{empty.Path()});
        try {
            os::Library library(name);
            QFAIL("loaded a library that isn't there");
        } catch (const rtl::EOSError& e) {
            QCOMPARE(e.ErrorCode(), os::ErrorModuleNotFound);
            QCOMPARE(e.ClassName(), QStringLiteral("EOSError"));
            QVERIFY2(e.Message().contains(os::Library::FileName(name)), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("126")), qPrintable(e.Message()));
        }
    }

    void notALibrary()
    {
        TestFolder folder;
        // A file with the right name that isn't a shared object still reports ErrorModuleNotFound,
        // and the message names the full path that was tried.
        folder.Write(QStringLiteral("libBroken.so"), "this is no shared object\n");
        os::ScopedLibrarySearch search({folder.Path()});
        try {
            os::Library library(QStringLiteral("Broken.dll"));
            QFAIL("loaded a text file");
        } catch (const rtl::EOSError& e) {
            QCOMPARE(e.ErrorCode(), os::ErrorModuleNotFound);
            QVERIFY2(e.Message().contains(folder.File(QStringLiteral("libBroken.so"))), qPrintable(e.Message()));
        }
    }

    // Loading succeeds even though one export is absent; the failure only comes at Symbol, as
    // ErrorProcNotFound naming the export.
    void missingExport()
    {
        TestFolder folder;
        const QString path = StandIn(folder);
        os::ScopedLibrarySearch search({folder.Path()});
        os::Library library(QStringLiteral("QuelbCrypt.dll"));
        QCOMPARE(library.Path(), path);
        QVERIFY(library.Symbol("Md5") != nullptr);
        try {
            library.Symbol("Encrypt");
            QFAIL("found an export that isn't there");
        } catch (const rtl::EOSError& e) {
            QCOMPARE(e.ErrorCode(), os::ErrorProcNotFound);
            QVERIFY2(e.Message().contains(QStringLiteral("Encrypt")), qPrintable(e.Message()));
        }
    }

    // Each ScopedLibrarySearch saves the list it replaces, so inner and outer restore in reverse
    // order and the executable-folder default returns once both have ended.
    void searchOverrideEndsWithScope()
    {
        TestFolder folder;
        {
            os::ScopedLibrarySearch outer({folder.Path()});
            {
                os::ScopedLibrarySearch inner({QStringLiteral("/nonexistent")});
                QCOMPARE(os::Library::SearchFolders(), QStringList{QStringLiteral("/nonexistent")});
            }
            QCOMPARE(os::Library::SearchFolders(), QStringList{folder.Path()});
        }
        QCOMPARE(os::Library::SearchFolders(), QStringList{os::Library::ExecutableFolder()});
    }

    // After the move the file stays loaded under the moved-to object, and once both objects are
    // destroyed it is no longer loaded at all.
    void unloadedWithTheObject()
    {
        TestFolder folder;
        const QByteArray path = QFile::encodeName(StandIn(folder));
        os::ScopedLibrarySearch search({folder.Path()});
        {
            os::Library library(QStringLiteral("QuelbCrypt.dll"));
            os::Library moved(std::move(library));
            // RTLD_NOLOAD only returns a handle when the file is already loaded, and that handle
            // adds a reference, so it is closed at once to leave the count as it was.
            void* loaded = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
            QVERIFY(loaded != nullptr);
            dlclose(loaded);
        }
        QCOMPARE(dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }

    void callAndUnload()
    {
        using StrLen = size_t (*)(const char*);
        // CallLibraryFunction loads the library, looks up the symbol, calls it with the remaining
        // arguments through the given function type and returns its result; an unknown symbol
        // raises EOSError.
        QCOMPARE(os::CallLibraryFunction<StrLen>(QStringLiteral("libc.so.6"), "strlen", "abcd"), size_t(4));
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError,
                                 os::CallLibraryFunction<StrLen>(QStringLiteral("libc.so.6"), "no_such_function", "x"));

        TestFolder folder;
        const QByteArray path = QFile::encodeName(StandIn(folder));
        os::ScopedLibrarySearch search({folder.Path()});
        using Text = int32_t (*)(const char*, char**);
        char** noOutput = nullptr;  // the stand-in answers 1 and allocates nothing
        QCOMPARE(os::CallLibraryFunction<Text>(QStringLiteral("QuelbCrypt.dll"), "Md5", "x", noOutput), 1);
        // The library is no longer loaded after the call returns, so CallLibraryFunction keeps no
        // handle past the call.
        QCOMPARE(dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
