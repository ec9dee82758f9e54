// tavren: the desktop window that writes the data file.
#include <QApplication>

#include "app/window/generator_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavren"));
  QApplication::setDesktopFileName(QStringLiteral("tavren"));
  QApplication::setWindowIcon(tavren::TavrenIcon());
  tavren::GeneratorWindow window;
  window.show();
  return app.exec();
}
