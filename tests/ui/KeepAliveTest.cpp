// What the window does while a long command holds it: the bar shows the share
// done and the events that are no input are handled.
#include "KeepAlive.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>
#include <QTest>

#include <chrono>
#include <thread>

using namespace sorvinta;

namespace {

// Counts the posted events of its own type, as a paint or a ping stands in line.
struct Mailbox : QObject {
    static inline const auto Type = static_cast<QEvent::Type>(QEvent::registerEventType());
    int delivered = 0;
    bool event(QEvent* e) override {
        if (e->type() != Type)
            return QObject::event(e);
        ++delivered;
        return true;
    }
};

} // namespace

class KeepAliveTest : public QObject {
    Q_OBJECT
private slots:
    void barIsShownAtZeroAndHiddenAgainWithItsLastValue() {
        QProgressBar bar;
        bar.setValue(57);
        bar.hide();
        {
            KeepAlive alive(&bar);
            QVERIFY(!bar.isHidden());
            QCOMPARE(bar.value(), 0);
            alive(40);
            alive(100);
        }
        QVERIFY(bar.isHidden());
        QCOMPARE(bar.value(), 100);
    }

    void barShownByAnOuterCommandStaysShown() {
        QProgressBar bar;
        bar.show();
        bar.setValue(100);
        {
            KeepAlive alive(&bar);
            QCOMPARE(bar.value(), 100); // until the first step of its own
            alive(10);
        }
        QVERIFY(!bar.isHidden());
        QCOMPARE(bar.value(), 10);
    }

    void waitingEventsAreHandledDuringTheCommand() {
        QProgressBar bar;
        Mailbox box;
        KeepAlive alive(&bar);
        QCoreApplication::postEvent(&box, new QEvent(Mailbox::Type));
        std::this_thread::sleep_for(std::chrono::milliseconds(150)); // the command at work
        alive(50);
        QCOMPARE(box.delivered, 1);
    }
};

QTEST_MAIN(KeepAliveTest)
#include "KeepAliveTest.moc"
