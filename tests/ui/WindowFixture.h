#pragma once

// The real main window, created afresh for each test, with helpers that act
// as a user does: click a control, type into a spin edit.
#include "../support/PrintQString.h"
#include "chart/LevelChart.h"
#include "ui/controls/Fader.h"
#include "ui/controls/SpinEdit.h"
#include "ui/frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { create(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void create(const QLocale& locale)
    {
        // A test starts from no kept settings; a window made again in the same
        // test finds what the one before it kept, as the next run of the program would.
        if (!m_form)
            QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Veltara"),
                      QStringLiteral("Veltara"))
                .clear();
        m_form.reset();
        QLocale::setDefault(locale);
        m_form = std::make_unique<ui::TForm1>();
        m_form->show();
    }

    template <typename T = QWidget>
    T* control(const char* name) const
    {
        T* found = m_form->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString text(const char* name) const
    {
        if (auto* label = m_form->findChild<QLabel*>(QString::fromUtf8(name)))
            return label->text();
        return control<QAbstractButton>(name)->text();
    }

    QString fieldText(const char* name) const
    {
        return control<ui::controls::SpinEdit>(name)->findChild<QLineEdit*>()->text();
    }
    QColor fieldColor(const char* name) const { return control<ui::controls::SpinEdit>(name)->color(); }

    chart::LevelChart* chart() const { return control<chart::LevelChart>("Chart1"); }
    ui::controls::Fader* fader() const { return control<ui::controls::Fader>("tbVoltage"); }
    QString title() const { return chart()->title(); }

    void click(const char* name) { QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton); }

    // Replaces the field's text as a user does: select all and type over it,
    // one change per keystroke; an empty text is a press of Delete.
    void type(const char* name, const QString& text)
    {
        auto* edit = control<ui::controls::SpinEdit>(name)->findChild<QLineEdit*>();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text)
            typeCharacter(edit, c);
    }

    // One keystroke that types a character, ASCII or not.
    static void typeCharacter(QWidget* target, QChar c)
    {
        if (c.unicode() < 128) {
            QTest::keyClick(target, c.toLatin1());
            return;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }

    std::unique_ptr<ui::TForm1> m_form;
};
