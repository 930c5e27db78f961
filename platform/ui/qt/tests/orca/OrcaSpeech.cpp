#include "OrcaSpeech.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWindow>
#include <QFile>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

// Qt's own hook (a friend of QCoreApplication) for delivering an event as the window system does.
inline bool qt_sendSpontaneousEvent(QObject* receiver, QEvent* event) {
    return QCoreApplication::sendSpontaneousEvent(receiver, event);
}

namespace vesk::ui::qt::testing {

namespace {

// Runs the event loop until `done` holds, `stop` is emitted by `sender` and holds, or the guard
// runs out.
template <typename Sender, typename Signal>
bool waitOn(Sender* sender, Signal signal, QProcess* process, const std::function<bool()>& done, int guardMs) {
    if (done()) return true;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, [&] {
        if (done()) loop.quit();
    });
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    guard.start(guardMs);
    loop.exec();
    return done();
}

}  // namespace

bool xKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    return xKey(window, QEvent::KeyPress, key, modifiers) && xKey(window, QEvent::KeyRelease, key, modifiers);
}

bool xKey(QWindow* window, QEvent::Type half, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    struct X {
        Qt::Key key;
        quint32 sym, code;
        const char* text;
    };
    static const X keys[] = {
        {Qt::Key_Tab, 0xff09, 23, "\t"},   {Qt::Key_Return, 0xff0d, 36, "\r"}, {Qt::Key_Escape, 0xff1b, 9, "\x1b"},
        {Qt::Key_Home, 0xff50, 110, ""},   {Qt::Key_Left, 0xff51, 113, ""},     {Qt::Key_Up, 0xff52, 111, ""},
        {Qt::Key_Right, 0xff53, 114, ""},  {Qt::Key_Down, 0xff54, 116, ""},     {Qt::Key_Space, 0x20, 65, " "},
        {Qt::Key_1, 0x31, 10, "1"},        {Qt::Key_2, 0x32, 11, "2"},          {Qt::Key_3, 0x33, 12, "3"},
        {Qt::Key_4, 0x34, 13, "4"},        {Qt::Key_5, 0x35, 14, "5"},          {Qt::Key_6, 0x36, 15, "6"},
        {Qt::Key_7, 0x37, 16, "7"},        {Qt::Key_8, 0x38, 17, "8"},          {Qt::Key_0, 0x30, 19, "0"},
        {Qt::Key_9, 0x39, 18, "9"},        {Qt::Key_PageUp, 0xff55, 112, ""},   {Qt::Key_PageDown, 0xff56, 117, ""},
        {Qt::Key_Delete, 0xffff, 119, ""}, {Qt::Key_End, 0xff57, 115, ""},
        // The main row's, not the keypad's: Orca takes those for its own commands.
        {Qt::Key_Minus, 0x2d, 20, "-"},    {Qt::Key_Plus, 0x2b, 21, "+"},
        {Qt::Key_Period, 0x2e, 60, "."},   {Qt::Key_Comma, 0x2c, 59, ","},
        // The keypad's Enter: Orca's Where Am I.
        {Qt::Key_Enter, 0xff8d, 104, "\r"},
    };
    // A letter: its key on a US keyboard's three rows, whose codes run left to right.
    static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const quint32 rowStart[] = {24, 38, 52};
    X letter{key, 0, 0, ""};
    char letterText[2] = {};
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        letterText[0] = char('a' + (key - Qt::Key_A));
        for (int r = 0; r < 3; ++r)
            if (const char* at = std::strchr(rows[r], letterText[0]))
                letter = {key, quint32(letterText[0]), rowStart[r] + quint32(at - rows[r]), letterText};
    }
    const auto it = letter.code != 0 ? &letter
                                     : std::find_if(std::begin(keys), std::end(keys), [&](const X& x) { return x.key == key; });
    if (it == std::end(keys)) return false;
    quint32 state = 0;
    if (modifiers & Qt::ShiftModifier) state |= 1;
    if (modifiers & Qt::ControlModifier) state |= 4;
    if (modifiers & Qt::AltModifier) state |= 8;
    QKeyEvent event(half, key, modifiers, it->code, it->sym, state, QString::fromLatin1(it->text));
    qt_sendSpontaneousEvent(window, &event);
    return true;
}

OrcaSpeech::OrcaSpeech() : echo_(qEnvironmentVariableIsSet("VESK_ORCA_ECHO")) {
    connect(&process_, &QProcess::readyReadStandardOutput, this, &OrcaSpeech::onOutput);
}

OrcaSpeech::~OrcaSpeech() {
    if (process_.state() == QProcess::NotRunning) return;
    // Orca may be waiting on the program's answer to a question: the event loop runs while it
    // goes, so the program answers and Orca gets to read its closed input.
    process_.closeWriteChannel();
    auto ended = [this] { return process_.state() == QProcess::NotRunning; };
    if (!waitOn(&process_, &QProcess::finished, &process_, ended, 10000)) {
        if (echo_) fprintf(stderr, "orca did not end: killed\n");
        process_.kill();
        process_.waitForFinished(10000);
    }
}

bool OrcaSpeech::start(int guardMs) {
    home_ = std::make_unique<QTemporaryDir>();
    if (!home_->isValid()) {
        error_ = "no temporary folder for Orca's home";
        return false;
    }
    const QString home = home_->path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    // Orca writes the desktop's accessibility switches through GSettings: kept in its memory.
    env.insert("GSETTINGS_BACKEND", "memory");
    // Orca's own windows stay off the bus it reads.
    env.insert("NO_AT_BRIDGE", "1");
    env.insert("LANGUAGE", "en");
    env.remove("PYTHONPATH");
    env.remove("PYTHONHOME");
    process_.setProcessEnvironment(env);
    process_.setStandardErrorFile(home + "/orca.log");
    // The system's interpreter: the one Orca and its bindings are installed for.
    process_.start("/usr/bin/python3", {QStringLiteral(VESK_ORCA_LAUNCHER)});
    if (!process_.waitForStarted(guardMs)) {
        error_ = "Orca's launcher did not start: " + process_.errorString();
        return false;
    }
    if (!waitOn(this, &OrcaSpeech::uttered, &process_, [this] { return ready_; }, guardMs)) {
        error_ = ready_ ? QString() : "Orca did not get ready";
        if (process_.state() == QProcess::NotRunning)
            error_ = QString("Orca ended (exit %1)").arg(process_.exitCode());
        error_ += "; its output:\n" + output().right(4000);
        return false;
    }
    return true;
}

bool OrcaSpeech::running() const { return process_.state() != QProcess::NotRunning; }

QString OrcaSpeech::error() const {
    if (!error_.isEmpty()) return error_;
    if (home_ && process_.state() == QProcess::NotRunning)
        return "Orca ended; its output:\n" + output().right(4000);
    return {};
}

QString OrcaSpeech::output() const {
    if (!home_) return {};
    QFile log(home_->path() + "/orca.log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void OrcaSpeech::onOutput() {
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        const qsizetype tab = line.indexOf('\t');
        const QString kind = tab < 0 ? line : line.left(tab);
        if (echo_) fprintf(stderr, "orca %s\n", qPrintable(line));
        if (kind == "ready") {
            ready_ = true;
        } else if (tab >= 0) {
            spoken_.push_back(line.mid(tab + 1));
        }
        emit uttered(tab < 0 ? QString() : line.mid(tab + 1));
    }
}

QStringList OrcaSpeech::spokenSince(int mark) const { return spoken_.mid(mark); }

std::string OrcaSpeech::said(int mark) const {
    const QStringList s = spokenSince(mark);
    return s.isEmpty() ? std::string("(nothing)") : s.join(" | ").toStdString();
}

int OrcaSpeech::waitFor(const std::function<bool(const QString&)>& match, int mark, int guardMs) {
    int found = -1;
    int next = mark;
    auto look = [&] {
        for (; next < spoken_.size(); ++next)
            if (match(spoken_[next])) {
                found = next;
                return true;
            }
        return false;
    };
    waitOn(this, &OrcaSpeech::uttered, &process_, look, guardMs);
    return found;
}

int OrcaSpeech::waitFor(const QRegularExpression& pattern, int mark, int guardMs) {
    return waitFor([&](const QString& s) { return pattern.match(s).hasMatch(); }, mark, guardMs);
}

int OrcaSpeech::find(const QRegularExpression& pattern, int from) const {
    for (int i = from; i < spoken_.size(); ++i)
        if (pattern.match(spoken_[i]).hasMatch()) return i;
    return -1;
}

}  // namespace vesk::ui::qt::testing
