/*
 * Plays the user by sending QTest's mouse and key events to the widgets of a browser window.
 * Widgets are looked up anew on each call by object name, so the form must keep the names
 * cboAddress and tbToolBar. The driver holds a plain pointer and the window it opens deletes
 * itself when unloaded, so a driver must not be used after that.
 */
#include "tests/support/BrowserDriver.h"

#include "forms/frmBrowser.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace testsupport {

const QString BrowserDriver::LayoutCaption = u"トップページは「Brenlow」でｍ（．＿．）ｍ　ゴメン"_s;
const QStringList BrowserDriver::ToolTips = {u"戻る"_s, u"進む"_s, u"中止"_s, u"再表示"_s, u"ﾎｰﾑ"_s, u"検索"_s};
// Statics of one source file are initialised in the order they are defined, so ToolTips has to
// stand above these.
const QString BrowserDriver::Back = ToolTips[0], BrowserDriver::Forward = ToolTips[1],
              BrowserDriver::Stop = ToolTips[2], BrowserDriver::Refresh = ToolTips[3],
              BrowserDriver::Home = ToolTips[4], BrowserDriver::Search = ToolTips[5];

BrowserDriver BrowserDriver::open(const QString &start) {
  auto *window = new frmBrowser;
  window->setDeleteWhenUnloaded(true);
  window->StartingAddress = start;
  window->show();
  return BrowserDriver(*window);
}

QComboBox *BrowserDriver::addressBox() const { return window_->frame()->findChild<QComboBox *>(u"cboAddress"_s); }

QStringList BrowserDriver::list() const {
  QStringList entries;
  QComboBox *box = addressBox();
  for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
  return entries;
}

QString BrowserDriver::caption() const { return window_->frame()->windowTitle(); }

QList<QToolButton *> BrowserDriver::toolbarButtons() const {
  QList<QToolButton *> buttons;
  const auto *bar = window_->frame()->findChild<QToolBar *>(u"tbToolBar"_s);
  // The search also finds the toolbar's own overflow button, which is a QToolButton too; the
  // tool-tip test leaves it out.
  for (QToolButton *button : bar->findChildren<QToolButton *>())
    if (ToolTips.contains(button->toolTip())) buttons << button;
  return buttons;
}

void BrowserDriver::clickButton(const QString &toolTip) const {
  for (QToolButton *button : toolbarButtons())
    if (button->toolTip() == toolTip) return QTest::mouseClick(button, Qt::LeftButton);
  // QFAIL records the failure and leaves this function only; the calling test runs on.
  QFAIL(qPrintable(u"no toolbar button %1"_s.arg(toolTip)));
}

void BrowserDriver::typeAddress(const QString &text) const {
  QComboBox *box = addressBox();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  // Typing replaces the selected text, but an empty text sends no keys, so the selection is
  // deleted instead.
  if (text.isEmpty()) return QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

void BrowserDriver::pressEnter() const { QTest::keyClick(addressBox(), Qt::Key_Return); }

void BrowserDriver::enterAddress(const QString &text) const {
  typeAddress(text);
  pressEnter();
}

void BrowserDriver::pickEntry(int index) const {
  QComboBox *box = addressBox();
  box->showPopup();
  QAbstractItemView *list = box->view();
  QTRY_VERIFY(list->isVisible());
  // visualRect() is in viewport coordinates, hence the click on the viewport. Nothing scrolls
  // here: the entry must already be in view.
  const QRect entry = list->visualRect(box->model()->index(index, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
  // Wait for the popup to close, or it could take the test's next input.
  QTRY_VERIFY(!list->isVisible());
}

}  // namespace testsupport
