// The reference: the least a Qt Widgets program does to show one window with one text box.
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("minimal"));
  auto *layout = new QVBoxLayout(&window);
  layout->addWidget(new QLineEdit(&window));
  window.show();
  return app.exec();
}
