#include "app/form/Application.h"

#include <cstdio>
#include <exception>

#include "app/framework/MessageBoxes.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        if (FBoxes) {
            FBoxes->ShowException(failure);
        } else {
            std::fprintf(stderr, "%s\n", failure.what());
        }
    }
    return false;
}
