/*
 * A test built on AppTest runs against one live controller: SetUp() empties the shared state and
 * calls start(), TearDown() ends the controller, and restart() launches a second one over the same
 * folder and settings. The chooser callbacks read the answer fields at the moment of the call, so
 * a test sets an answer before it triggers the action. Loading, preview and apply run in the
 * background, so waitForIdle() comes before any comparison. listedNames() and newNames() then read
 * the session, while diskNames() reads the folder itself.
 */
#pragma once
// A controller with its main window, started as the application starts it,
// with scripted answers, file choosers that answer from the test, and a
// private QSettings state.
#include "app/ListActionsController.h"
#include "app/RenameActionsController.h"
#include "app/RunController.h"
#include "app/TabHandlers.h"
#include "app/tabs/AudioTabPage.h"
#include "app/tabs/PhotoTabPage.h"
#include "app/tabs/RenameFromListTabPage.h"
#include "app/ZorvaneAppController.h"
#include "app/sheets/LivePreviewController.h"
#include "app/shell/DesktopShell.h"
#include "app/shell/MainWindow.h"
#include "common/TestEnv.h"
#include "platform/ScriptedPrompter.h"
#include "rules/AppFolder.h"
#include "rules/Preferences.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class AppTest : public ::testing::Test {
protected:
    // The handlers a tab's page was made with.
    AudioHandlers& audioHandlers() const { return *ctl->handlers().of<AudioHandlers>(TabAudio); }
    PhotoHandlers& photoHandlers() const { return *ctl->handlers().of<PhotoHandlers>(TabPhoto); }
    RenameFromListHandlers& listHandlers() const
    {
        return *ctl->handlers().of<RenameFromListHandlers>(TabRenameFromList);
    }

    void SetUp() override
    {
        // The settings outlive a test, so they are emptied and written out before start() launches
        // a controller that could read them.
        QSettings().clear();
        QSettings().sync();
        QDir(AppFolder::path() + QStringLiteral("/Logs")).removeRecursively();
        // Preferences a sheet test saved must not reach the next test of the process.
        QFile::remove(PreferencesFile::pathIn(AppFolder::path()));
        ASSERT_TRUE(tmp.isValid());
        prompter = std::make_unique<ScriptedPrompter>();
        start();
    }

    void TearDown() override
    {
        // A fatal failure early in SetUp() still leads here with no controller, and a test may
        // already have terminated its own.
        if (ctl && !ctl->hasTerminated())
            ctl->applicationShouldTerminate();
        ctl.reset();
    }

    // A new controller, as at a launch of the application.
    void start()
    {
        // The controller gets a bare pointer, so the fixture must keep the prompter alive until
        // the controller is gone.
        ctl = std::make_unique<ZorvaneAppController>(prompter.get());
        ZorvaneAppController::Panels panels;
        panels.openPaths = [this](QWidget*, const QString& title, bool files, bool folders) {
            ++panelCalls;
            lastPanelTitle = title;
            lastPanelFiles = files;
            lastPanelFolders = folders;
            return panelAnswer;
        };
        panels.openFile = [this](QWidget*, const QString&, const QString&, const QString&) {
            ++panelCalls;
            return openFileAnswer;
        };
        panels.saveFile = [this](QWidget*, const QString&, const QString&, const QString&) {
            ++panelCalls;
            return saveFileAnswer;
        };
        ctl->setPanels(panels);
        // A failed assertion here returns from start() alone; the caller carries on.
        ASSERT_TRUE(ctl->awakeFromNib());
        ctl->applicationWillFinishLaunching();
        ctl->applicationDidFinishLaunching();
    }

    // Pointers taken from w() or the handlers before this call belong to the old controller and
    // must be fetched again.
    void restart()
    {
        ctl->applicationShouldTerminate();
        ctl.reset();
        start();
    }

    MainWindow* w() const { return ctl->window(); }

    bool waitForIdle(int ms = 20000)
    {
        // Events are processed while waiting. With no run executing this returns true at once, so
        // call it after the run was started.
        return QTest::qWaitFor([this] { return !ctl->runs().isExecuting(); }, ms);
    }

    // Files made in the test's folder; returns their paths.
    QStringList makeFiles(const QStringList& names, const QString& sub = QString())
    {
        QStringList paths;
        const QString folder = sub.isEmpty() ? tmp.path() : tmp.path() + u'/' + sub;
        for (const QString& n : names) {
            const QString p = folder + u'/' + n;
            // Each file holds its own name, so differently named files also differ in content.
            EXPECT_TRUE(zvtest::writeFile(p, n.toUtf8()));
            paths << p;
        }
        return paths;
    }

    void addAndWait(const QStringList& paths)
    {
        ctl->list().loadFiles(paths);
        ASSERT_TRUE(waitForIdle());
    }

    QStringList listedNames() const
    {
        QStringList names;
        for (const auto& f : ctl->session().files)
            names << f->filenameWithExtension();
        return names;
    }

    QStringList newNames() const
    {
        QStringList names;
        for (const auto& f : ctl->session().files)
            names << f->newFilename();
        return names;
    }

    QStringList diskNames(const QString& sub = QString()) const
    {
        QDir d(sub.isEmpty() ? tmp.path() : tmp.path() + u'/' + sub);
        // Sorted by name, without subfolders or hidden files, so expected lists must be in name
        // order.
        return d.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir tmp;
    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<ZorvaneAppController> ctl;
    // Empty answers stand for a cancelled chooser.
    QStringList panelAnswer;
    QString openFileAnswer;
    QString saveFileAnswer;
    // Counts all three choosers together; the three fields below are set by openPaths alone.
    int panelCalls = 0;
    QString lastPanelTitle;
    bool lastPanelFiles = false;
    bool lastPanelFolders = false;
};
