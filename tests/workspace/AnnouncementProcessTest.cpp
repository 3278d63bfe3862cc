// The assessment program's announcements as a running program meets them: sent by other
// processes while a box of the import is open, in floods, and over idle connections that
// never send anything.
#include "tests/model/RegistryStore.h"
#include "tests/workspace/ProgramProcess.h"
#include "tests/workspace/WorkspaceFixture.h"

#include <QDir>

#include <algorithm>

namespace {

// A box as one line of the record: title, a number and the text, separated by tabs. Line breaks in
// the text are written as a backslash and an n, so one box stays one line.
const QString Question =
    "VYMEX Rorurododozor\t23\tThis subject has one or more exercise prescriptions.\\n\\nDo you want to add this VT "
    "assessment to the last one?\\n\\nIf you answer \"no\" a new exercise prescription will be started and the VT "
    "assessment will be added to it.";
const QString ActivePrescription =
    "Error\t10\tThere are an active exercise prescription.\\nPlease close the exercise prescription before exporting "
    "data from Tarsine.";

// Runs the program as a separate process on the fixture's data and judges it from outside: by the
// boxes it records in boxes.txt, by its open files and by whether it still runs.
class AnnouncementProcessTest : public WorkspaceFixture {
protected:
    // Puts everything in place before a test starts the program: subject 7 with prescription 30,
    // the exchange folder's path in the registry store, and the result file in that folder. The
    // file is closed when the local QFile goes out of scope, so its content is complete by the
    // time the tests run.
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        ASSERT_TRUE(program.Ready());
        ASSERT_TRUE(exchange.isValid());
        AddSubject(7, "Ana");
        AddPrescription(30, 7);
        RegistryStore::WriteString("Software\\Talvoran\\Vymex", "DataExchangePath", exchange.path());
        QFile result(exchange.filePath("Result.qvr"));
        ASSERT_TRUE(result.open(QIODevice::WriteOnly));
        result.write("7\r\n60\r\n150\r\n180\r\n185\r\n31.5\r\n42.0\r\n140\r\n2\r\n75\r\n14\r\n3\r\n2006\r\n");
    }

    void TearDown() override
    {
        WorkspaceFixture::TearDown();
        RegistryStore::Remove();
    }

    // The program on the start page, holding each box open for holdMs.
    TWindowHandle StartProgram(int holdMs = 0)
    {
        process = &program.Start("boxes.txt", holdMs);
        return ProgramProcesses::WaitForMainWindow();
    }

    // Posting returns without waiting for the program to handle the message, so a test can
    // announce again while a box is still open. The function returns void because the ASSERT
    // macros need that.
    static void Announce(const TWindowHandle& window) { ASSERT_TRUE(PostMessage(window, WM_ASSESSMENTRESULT, 1, 0)); }

    // Runs the sender program to its end, so that the messages come from yet another process. A
    // non-zero exit code fails the test with the helper's error output.
    static void RunHelper(const QStringList& arguments)
    {
        QProcess helper;
        helper.start(QCoreApplication::applicationDirPath() + "/ui_message_sender", arguments);
        ASSERT_TRUE(helper.waitForFinished(60000));
        ASSERT_EQ(0, helper.exitCode()) << helper.readAllStandardError().toStdString();
    }

    QStringList Boxes() const { return program.RecordLines("boxes.txt"); }

    // Asks for at least the count, since more boxes may be recorded between two polls. Gives up
    // after 20 seconds.
    bool WaitForBoxes(int count) const
    {
        return ProgramProcesses::WaitUntil([&] { return Boxes().size() >= count; }, 20000);
    }

    // No further box comes for a while: what was sent has been handled.
    void LetSettle() const
    {
        // The start value of -1 forces at least one pause. With one box at first and two after the
        // pause, it pauses again and ends once a whole pause of 1.5 seconds has left the count at
        // two.
        qsizetype seen = -1;
        while (seen != Boxes().size()) {
            seen = Boxes().size();
            QThread::msleep(1500);
        }
    }

    // Needs StartProgram first, which sets the process pointer.
    bool Alive() const { return process->state() == QProcess::Running; }

    ProgramProcesses program;
    QTemporaryDir exchange;
    QProcess* process = nullptr;
};

}  // namespace

// The second announcement waits for the first one's question; answered (Yes), the first
// imports, and the second then finds the imported prescription open.
TEST_F(AnnouncementProcessTest, ASecondAnnouncementWhileTheQuestionIsOpenIsHandledAfterIt)
{
    // Each box is held for 1.5 seconds, which leaves time to post the second announcement after
    // the first box shows up in the record.
    const TWindowHandle window = StartProgram(1500);
    ASSERT_TRUE(window);
    Announce(window);
    ASSERT_TRUE(WaitForBoxes(1)) << process->readAllStandardError().toStdString();
    Announce(window);
    ASSERT_TRUE(WaitForBoxes(2));
    LetSettle();
    EXPECT_EQ((QStringList{Question, ActivePrescription}), Boxes());
    EXPECT_TRUE(Alive()) << process->readAllStandardError().toStdString();

    Announce(window);
    ASSERT_TRUE(WaitForBoxes(3)) << "the program still takes announcements";
    EXPECT_EQ(ActivePrescription, Boxes().value(2));
    EXPECT_TRUE(Alive());
}

// Of 300 announcements, one may ask the question. One more may be handled after the import and
// then meets the active prescription, so both one and two boxes pass, but never a second question.
TEST_F(AnnouncementProcessTest, AFloodOfAnnouncementsOpensOneQuestion)
{
    const TWindowHandle window = StartProgram(1500);
    ASSERT_TRUE(window);
    RunHelper({"flood", "300", TpMainFormPeriodization::WindowClassName, TpMainFormPeriodization::WindowCaption,
               QString::number(WM_ASSESSMENTRESULT), "1", "0"});
    ASSERT_TRUE(WaitForBoxes(1));
    LetSettle();
    const QStringList boxes = Boxes();
    EXPECT_EQ(Question, boxes.value(0));
    EXPECT_LE(boxes.size(), 2) << boxes.join('\n').toStdString();
    EXPECT_EQ(1, boxes.count(Question));
    EXPECT_TRUE(boxes.size() < 2 || boxes[1] == ActivePrescription) << boxes.join('\n').toStdString();
    EXPECT_TRUE(Alive()) << process->readAllStandardError().toStdString();
}

// Watches the program's open files while a helper runs its idle connections, then checks that a
// normal announcement still gets through.
TEST_F(AnnouncementProcessTest, IdleConnectionsBeyondTheLimitLeaveTheProgramUpAndReachable)
{
    const TWindowHandle window = StartProgram();
    ASSERT_TRUE(window);
    // Linux lists each open descriptor of a process as an entry in this folder. QDir::System is
    // needed to include the links to sockets and pipes, which are not regular files.
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(process->processId());
    const auto open = [&] { return QDir(descriptors).entryList(QDir::Files | QDir::System).size(); };
    SendMessage(window, WM_APP, 0, 0);  // answered from the message loop: start-up is over
    const qsizetype before = open();
    qsizetype most = before;
    QProcess idle;
    idle.start(
        QCoreApplication::applicationDirPath() + "/ui_message_sender",
        {"idle", "1100", "2000", TpMainFormPeriodization::WindowClassName, TpMainFormPeriodization::WindowCaption});
    // Sampled every 50 ms while the helper runs, because its connections close when it ends and a
    // count taken afterwards would miss the peak.
    while (idle.state() != QProcess::NotRunning) {
        idle.waitForFinished(50);
        most = std::max(most, open());
    }
    const QString report = QString::fromUtf8(idle.readAllStandardOutput()).trimmed();
    // The second word of the helper's report has to stay below 1100 / 4 = 275.
    EXPECT_LT(report.section(' ', 1, 1).toInt(), 1100 / 4) << report.toStdString();
    // Allows four descriptors beyond the connection limit for files the program opens for other
    // reasons meanwhile.
    EXPECT_LE(most, before + TMessageWindow::MaxConnections + 4) << "the program's open files";
    EXPECT_TRUE(Alive()) << process->readAllStandardError().toStdString();

    Announce(window);
    ASSERT_TRUE(WaitForBoxes(1)) << "the program takes announcements again";
    EXPECT_EQ(Question, Boxes().value(0));
    EXPECT_TRUE(Alive());
}
