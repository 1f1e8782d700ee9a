#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("vestaro");
    QMainWindow window;
    window.setWindowTitle("VESTARO R7");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
