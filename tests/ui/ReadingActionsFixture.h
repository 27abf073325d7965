#pragma once

// The real window with the commands beside it, in a point or a comma locale:
// helpers to press their shortcuts, type into the set-level dialog and read
// the "All levels" window.
#include "WindowFixture.h"
#include "level/References.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

class ReadingActions : public MainWindow, public ::testing::WithParamInterface<QLocale> {
protected:
    void SetUp() override
    {
        create(GetParam());
        activate();
    }

    // Shortcuts go to the active window, which a closed dialog does not hand back offscreen.
    void activate()
    {
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    bool comma() const { return GetParam().decimalPoint() == QLatin1Char(','); }
    // A text written with the point, in the locale's decimal separator.
    QString local(QString text) const { return comma() ? text.replace(QLatin1Char('.'), QLatin1Char(',')) : text; }

    void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }

    QDialog* setLevelDialog() const { return m_form->findChild<QDialog*>(QStringLiteral("dlgSetLevel")); }
    QLineEdit* levelEdit() const { return setLevelDialog()->findChild<QLineEdit*>(QStringLiteral("edLevel")); }
    QComboBox* levelHistory() const
    {
        return setLevelDialog()->findChild<QComboBox*>(QStringLiteral("cbLevelHistory"));
    }
    QStringList historyEntries() const
    {
        QStringList entries;
        for (int i = 0; i < levelHistory()->count(); ++i)
            entries << levelHistory()->itemText(i);
        return entries;
    }
    QString preview() const { return setLevelDialog()->findChild<QLabel*>(QStringLiteral("lblLevelPreview"))->text(); }
    QPushButton* okButton() const
    {
        return setLevelDialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    // Opens the dialog with its shortcut and types the text over the last one.
    void openAndType(const QString& text)
    {
        activate();
        press(m_form.get(), Qt::Key_L, Qt::ControlModifier);
        ASSERT_NE(setLevelDialog(), nullptr);
        ASSERT_TRUE(setLevelDialog()->isVisible());
        levelEdit()->selectAll();
        QTest::keyClick(levelEdit(), Qt::Key_Delete);
        for (const QChar c : text)
            typeCharacter(levelEdit(), c);
    }

    // Types a whole path into the save dialog's name field and presses Save.
    static void typeFileName(QFileDialog* dialog, const QString& path)
    {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
        QApplication::processEvents();
    }

    QWidget* levelsWindow() const { return m_form->findChild<QWidget*>(QStringLiteral("frmLevels")); }
    QTableView* levelsTable() const { return levelsWindow()->findChild<QTableView*>(QStringLiteral("tblLevels")); }
    // What a cell of the levels table shows, in `role`.
    QVariant levelCell(int row, int column, int role = Qt::DisplayRole) const
    {
        return levelsTable()->model()->index(row, column).data(role);
    }
    int levelRows() const { return levelsTable()->model()->rowCount(); }
    // The first row whose label starts with `label`.
    int levelRow(const QString& label) const
    {
        for (int row = 0; row < levelRows(); ++row)
            if (levelCell(row, 0).toString().startsWith(label))
                return row;
        ADD_FAILURE() << "no row " << label.toStdString();
        return -1;
    }
    // The value shown in that row.
    QString level(const QString& label) const
    {
        const int row = levelRow(label);
        return row < 0 ? QString() : levelCell(row, 1).toString();
    }
    QString boldRow() const
    {
        QString bold;
        for (int row = 0; row < levelRows(); ++row)
            if (levelCell(row, 0, Qt::FontRole).value<QFont>().bold())
                bold += levelCell(row, 0).toString();
        return bold;
    }
};
