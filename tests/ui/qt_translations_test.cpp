// Message boxes answer in Chinese: Qt's own button words come from its translations.
#include "ui/qtsupport/qt_translations.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class QtTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  // Asked for a US English locale, the buttons still read Chinese, so installQtTranslations loads
  // Qt's Chinese button words whatever the locale. Yes and No keep their &Y and &N mnemonics;
  // Cancel has none.
  void theButtonsOfAMessageBoxReadChineseWhateverTheLocale() {
    QVERIFY(zorvqi::ui::installQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
    QMessageBox box(QMessageBox::Question, QStringLiteral("确定要删除？"),
                    QStringLiteral("是否坚持要删除它？"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
  }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
