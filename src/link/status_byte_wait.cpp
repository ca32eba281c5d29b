#include "link/status_byte_wait.h"

#include "core/conversions.h"
#include "core/numbers.h"
#include "core/program.h"
#include "link/link_probe.h"
#include "platform/logging.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr double kMechanicsWait = 360.0;   // [s] for the status byte of 8 and 9
constexpr double kServiceStepWait = 30.0;  // [s] for the status byte of 13 to 22
constexpr auto kInitMechanics = static_cast<qint16>(Command::InitMechanics);
constexpr auto kMoveDish = static_cast<qint16>(Command::MoveDish);
const QString kDishNotInPosition = QStringLiteral("01000000");

// The texts of bits 64 down to 1, after "E" and the bit's position (2 to 8).
constexpr std::array<const char16_t*, 7> kErrorTexts{
    u" miska nie je v polohe",
    u" nie je možné nastaviť zásobník na indexovú značku",
    u" nedostatočný tlak vzduchu",
    u" zovretie / otvoranie čelustí",
    u" otáčanie ramena prenášača",
    u" pohyb šuplíka",
    u" nastavovanie zásobníka do požadované polohy",
};

Program& P() {
    return program();
}

void setPanel1(const QString& text) {
    P().statusBar.setText(1, text);
}

// The text of the status-byte wait; none for a negative dish.
std::optional<QString> mechanicsWaitText(qint16 code, qint16 dish) {
    if (code == kInitMechanics) {
        return QStringLiteral("Automat sa inicializuje.");
    }
    if (dish == 0) {
        return QStringLiteral("Miska sa ukladá na dopravník.");
    }
    if (dish > 0) {
        return QStringLiteral("Miska č.") + FormatNumber(dish, u"#0") +
               QStringLiteral(" ide do meracej polohy");
    }
    return std::nullopt;
}

void markDishRow(const QString& gridMessage) {
    Program& p = P();
    const std::optional<QString> window = mechanicsMarkWindowForMethod(p.config.MethodId);
    // A window that is not loaded runs nothing and has no dish row to mark.
    if (!window || !p.methodWindows.isLoaded(*window)) {
        return;
    }
    DishGrid& grid = p.methodWindows.get(*window).grid();
    // The dish the run moves, not a row the operator has clicked meanwhile.
    const int row = HandledRowOf(*window).value_or(grid.row());
    grid.setCell(row, 1, QStringLiteral("Er"));
    grid.setCell(row, 3, gridMessage);
    // The cursor's column ends on the description, as it always has.
    grid.setCol(3);
}

// 8 and 9: up to 360 s for the status byte, decoded and reported.
AttemptVerdict mechanicsStatusWait(CommandCall& call) {
    Program& p = P();
    LinkState& link = p.link;
    SerialLine& line = appSerial();
    Clock& clock = appClock();
    SetCommandStopKeysEnabled(false);
    const double start = clock.monotonicSeconds();
    const std::optional<QString> text = mechanicsWaitText(call.code, p.run.CurrentDishNo);
    if (text) {
        setPanel1(*text);
    }
    bool timedOut = false;
    bool ended = false;  // by the program's end
    PowerPollSchedule power;
    // A stop (the exit, a power failure) does not cut the wait: the status byte would come into
    // the next exchange, a dish move's way back or a 10-V command, and be read as its answer.
    for (;;) {
        if (line.bytesWaiting() > 0 || line.isLost()) {
            break;
        }
        if (LineWaitOver()) {
            ended = true;
            break;
        }
        if (clock.monotonicSeconds() - start >= kMechanicsWait) {
            timedOut = true;
            break;
        }
        PollPowerWhenDue(power);
        // Until the status byte, a key or a timer.
        WaitForEventsUntil(std::min({start + kMechanicsWait, power.next(), LineWaitBound()}));
        // The initialisation keeps its text whatever an event wrote meanwhile.
        if (call.code == kInitMechanics && p.statusBar.text(1) != *text) {
            setPanel1(*text);
        }
    }
    SetCommandStopKeysEnabled(true);
    if (line.isLost()) {
        LostLineExit(call);
        return AttemptVerdict::LineLost;
    }
    if (ended) {
        qCInfo(lcLink) << "status-byte wait of command" << call.code
                       << "ended: the program is ending";
        // Left coming, it would be read as the answer of the way out's next command.
        OweAnswer(OwedAnswer::anyByte(call.code, start + kMechanicsWait));
        p.run.RunState = 2;
        return AttemptVerdict::Stopped;
    }
    if (timedOut) {
        setPanel1(QStringLiteral("Neprišlo stavové slovo z automatu."));
        ShowLinkBox(QStringLiteral("Nastala chyba AUTOMATU, neznámy stav ! "),
                    QStringLiteral("Kritická chyba"), MsgIcon::Critical);
        p.run.RunState = 2;
        link.AnswerBuffer = line.readAll();
        LogCommandAnswer(call);
        CommandSuccessEnd();
        return AttemptVerdict::Ended;
    }
    link.AnswerBuffer = line.readAll();
    LogCommandAnswer(call);
    link.StatusBits = statusBitsText(static_cast<quint8>(link.AnswerBuffer[0]));
    link.GridMessage = mechanicsErrorText(link.StatusBits);
    qCDebug(lcLink).noquote() << "status byte of command" << call.code << link.StatusBits;
    if (link.GridMessage.isEmpty()) {
        setPanel1(QStringLiteral("Automat je pripravený."));
        return AttemptVerdict::SuccessEnd;
    }
    if (isCriticalMechanicsError(link.StatusBits)) {
        ShowLinkBox(QStringLiteral("Nastala chyba mechaniky :") + link.GridMessage + QChar(13) +
                        QChar(13) + QStringLiteral(" Meranie bolo prerušené ! "),
                    QStringLiteral("Kritická chyba..."), MsgIcon::Critical);
        if (p.run.RunState == 1) {
            StopMeasurement();
        }
        p.run.RunState = 2;
    }
    markDishRow(link.GridMessage);
    CommandSuccessEnd();
    return AttemptVerdict::Ended;
}

// 13 to 22: up to 30 s for the status byte, shown as bits after the command's text.
AttemptVerdict serviceStepStatusWait(CommandCall& call) {
    Program& p = P();
    SerialLine& line = appSerial();
    Clock& clock = appClock();
    const double start = clock.monotonicSeconds();
    const auto until = [start] { return std::min(start + kServiceStepWait, LineWaitBound()); };
    while (line.bytesWaiting() == 0 && !line.isLost() && clock.monotonicSeconds() <= until()) {
        WaitForEventsUntil(until());
    }
    if (line.isLost()) {
        LostLineExit(call);
        return AttemptVerdict::LineLost;
    }
    const QByteArray status = line.readAll();
    if (status.isEmpty() && clock.monotonicSeconds() < start + kServiceStepWait) {
        // The program's end cut the wait: the status byte, left coming, would be read as the next
        // command's answer.
        qCInfo(lcLink) << "status-byte wait of command" << call.code
                       << "ended: the program is ending";
        OweAnswer(OwedAnswer::anyByte(call.code, start + kServiceStepWait));
        p.run.RunState = 2;
        return AttemptVerdict::Stopped;
    }
    if (!status.isEmpty()) {
        p.link.AnswerBuffer = status;
        p.link.StatusBits = statusBitsText(static_cast<quint8>(status[0]));
        setPanel1(p.statusBar.text(1) + QStringLiteral(" [") + p.link.StatusBits +
                  QStringLiteral("]"));
    }
    return AttemptVerdict::SuccessEnd;
}

}  // namespace

AttemptVerdict StatusByteWait(CommandCall& call) {
    if (call.code == kInitMechanics || call.code == kMoveDish) {
        return mechanicsStatusWait(call);
    }
    return serviceStepStatusWait(call);
}

QString statusBitsText(quint8 statusByte) {
    QString hex = QString::number(statusByte, 16).toUpper();
    if (hex.size() == 1) {
        hex.prepend(QLatin1Char('0'));
    }
    return HexToBinaryText(hex);
}

QString mechanicsErrorText(QStringView statusBits) {
    QString text;
    for (qsizetype position = 1; position <= 8 && position <= statusBits.size(); ++position) {
        if (statusBits[position - 1] != u'1') {
            continue;
        }
        if (position == 1) {
            text += QStringLiteral("Chyba :");
            continue;
        }
        text += QStringLiteral("E%1").arg(position) +
                QString::fromUtf16(kErrorTexts[static_cast<std::size_t>(position - 2)]) +
                QLatin1Char(',');
    }
    return text;
}

bool isCriticalMechanicsError(QStringView statusBits) {
    return statusBits.contains(u'1') && statusBits != kDishNotInPosition;
}

std::optional<QString> mechanicsMarkWindowForMethod(qint16 methodId) {
    constexpr std::array<std::pair<qint16, const char*>, 9> kMarkWindows{{
        {1, "Mereni1"},
        {2, "trasa01"},
        {3, "Mereni3"},
        {5, "Mereni4"},
        {6, "Mereni6"},
        {7, "Mereni7"},
        {8, "Mereni8"},
        {9, "Mereni9"},
        {10, "Mereni10"},
    }};
    for (const auto& [method, window] : kMarkWindows) {
        if (method == methodId) {
            return QString::fromLatin1(window);
        }
    }
    return std::nullopt;
}
