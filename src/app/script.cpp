/*
 * Turns the text of an automation script into a list of checked commands, or into error texts that
 * carry line numbers. ParseScript cuts each line into words, finds the first word in a fixed
 * grammar table and hands the words to ParseArgs, which fills in the command's name, numbers or
 * flag and checks their ranges. Nothing is executed here. A bad line is reported and left out
 * while parsing goes on, so one result can hold both commands and errors.
 */
#include "app/script.h"

#include "app/command_line.h"
#include "platform/runtime/decimal.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {
namespace {

// Splits on any run of whitespace, so no word is ever empty and a blank line gives an empty list.
// There is no quoting: a name with a space in it becomes two arguments.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A finite decimal number; a leading '+' is allowed ("clock +30").
bool Number(const std::string& word, double* out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    // The plus is stripped before parsing, and a minus right after it is refused here, since "+-5"
    // would otherwise reach the parser as "-5".
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return false;
    }
    return engine::ParseDecimal(std::string_view(begin, static_cast<size_t>(end - begin)), out) &&
           std::isfinite(*out);
}

// Both ends count as inside.
bool InViewport(double v) {
    return v >= 0 && v <= 1;
}

struct Grammar {
    const char* word;
    ScriptOp op;
    const char* usage;
};

// Words must match exactly, including case. The usage text is what the user sees after "expected:"
// when the arguments don't fit.
constexpr Grammar kGrammar[] = {
    {"wait", ScriptOp::Wait, "wait SECONDS"},
    {"wait-for", ScriptOp::WaitFor, "wait-for NAME [TIMEOUT]"},
    {"click", ScriptOp::Click, "click NAME"},
    {"tap", ScriptOp::Tap, "tap X Y"},
    {"swipe", ScriptOp::Swipe, "swipe up|down|left|right [LENGTH] [SECONDS]"},
    {"drag", ScriptOp::Drag, "drag X1 Y1 X2 Y2 SECONDS"},
    {"pinch", ScriptOp::Pinch, "pinch D1 D2 SECONDS"},
    {"expect-active", ScriptOp::ExpectActive, "expect-active NAME"},
    {"expect-inactive", ScriptOp::ExpectInactive, "expect-inactive NAME"},
    {"focus", ScriptOp::Focus, "focus on|off"},
    {"clock", ScriptOp::Clock, "clock +SECONDS | clock -SECONDS"},
    {"back", ScriptOp::Back, "back"},
    {"dump", ScriptOp::Dump, "dump"},
    {"quit", ScriptOp::Quit, "quit"},
};

// Parses one line's arguments; returns an error text or "".
std::string ParseArgs(const Grammar& g, const std::vector<std::string>& w, ScriptCommand& cmd) {
    // The command word itself is w[0], so arguments start at w[1]. The list must not be empty, or
    // this subtraction would wrap round.
    const size_t n = w.size() - 1;  // arguments
    // Appends to cmd.numbers, so positions there count from 0 whatever the word index: in "swipe
    // up 0.2" the word w[2] becomes numbers[0]. Callers check the argument count first, because
    // w[i] is not bounds-checked.
    auto numbersFrom = [&](size_t first, size_t count) -> std::string {
        for (size_t i = first; i < first + count; ++i) {
            double v;
            if (!Number(w[i], &v)) return fmt::format("'{}' is not a number", w[i]);
            cmd.numbers.push_back(v);
        }
        return "";
    };
    auto usage = [&] { return fmt::format("expected: {}", g.usage); };
    switch (g.op) {
        case ScriptOp::Wait:
            if (n != 1) return usage();
            if (auto e = numbersFrom(1, 1); !e.empty()) return e;
            if (cmd.numbers[0] < 0) return "wait takes seconds of 0 or more";
            return "";
        case ScriptOp::WaitFor:
            if (n < 1 || n > 2) return usage();
            cmd.name = w[1];
            if (n == 2) {
                if (auto e = numbersFrom(2, 1); !e.empty()) return e;
                if (cmd.numbers[0] <= 0) return "the timeout must be more than 0 seconds";
            } else {
                // Without a timeout the default of 30 seconds is stored, so an accepted wait-for
                // has exactly one number.
                cmd.numbers.push_back(30);
            }
            return "";
        case ScriptOp::Click:
        case ScriptOp::ExpectActive:
        case ScriptOp::ExpectInactive:
            if (n != 1) return usage();
            cmd.name = w[1];
            return "";
        case ScriptOp::Tap:
            if (n != 2) return usage();
            if (auto e = numbersFrom(1, 2); !e.empty()) return e;
            if (!InViewport(cmd.numbers[0]) || !InViewport(cmd.numbers[1]))
                return "viewport coordinates go from 0 to 1";
            return "";
        case ScriptOp::Swipe: {
            if (n < 1 || n > 3) return usage();
            cmd.name = w[1];
            if (cmd.name != "up" && cmd.name != "down" && cmd.name != "left" &&
                cmd.name != "right") {
                return fmt::format("'{}' is not a direction (up, down, left, right)", w[1]);
            }
            // With only a direction, n - 1 is 0 and nothing is read.
            if (auto e = numbersFrom(2, n - 1); !e.empty()) return e;
            // The defaults must be filled in this order, length and then seconds. "swipe up" gives
            // 0.3 and 0.1; "swipe up 0.2" skips the first line and gives 0.2 and 0.1.
            if (cmd.numbers.size() < 1) cmd.numbers.push_back(0.3);
            if (cmd.numbers.size() < 2) cmd.numbers.push_back(0.1);
            if (cmd.numbers[0] <= 0 || cmd.numbers[0] > 0.5) {
                return "the swipe length goes from the centre: more than 0, at most 0.5";
            }
            if (cmd.numbers[1] <= 0) return "swipe seconds must be more than 0";
            return "";
        }
        case ScriptOp::Drag:
            if (n != 5) return usage();
            if (auto e = numbersFrom(1, 5); !e.empty()) return e;
            // Only the four coordinates are bounded by the viewport; the fifth number is the
            // duration.
            for (int i = 0; i < 4; ++i) {
                if (!InViewport(cmd.numbers[i])) return "viewport coordinates go from 0 to 1";
            }
            if (cmd.numbers[4] <= 0) return "drag seconds must be more than 0";
            return "";
        case ScriptOp::Pinch:
            if (n != 3) return usage();
            if (auto e = numbersFrom(1, 3); !e.empty()) return e;
            if (cmd.numbers[2] <= 0) return "pinch seconds must be more than 0";
            if (!InViewport(cmd.numbers[0]) || !InViewport(cmd.numbers[1]))
                return "pinch distances go from 0 to 1 (viewport widths)";
            return "";
        case ScriptOp::Focus:
            if (n != 1 || (w[1] != "on" && w[1] != "off")) return usage();
            cmd.flag = w[1] == "on";
            return "";
        case ScriptOp::Clock:
            // A sign is required, so "clock 30" gets the usage text while "clock +30" and "clock
            // -30" pass. Reading w[1][0] relies on the count check before it and on words never
            // being empty.
            if (n != 1 || (w[1][0] != '+' && w[1][0] != '-')) return usage();
            if (auto e = numbersFrom(1, 1); !e.empty()) return e;
            if (std::abs(cmd.numbers[0]) > kMaxClockOffsetSeconds)
                return "the clock moves by at most 3.2e9 seconds a step";
            return "";
        case ScriptOp::Back:
        case ScriptOp::Dump:
        case ScriptOp::Quit:
            return n == 0 ? "" : usage();
    }
    // Reached only by an op that has no case above.
    return usage();
}

}  // namespace

ScriptParseResult ParseScript(const std::string& source) {
    ScriptParseResult result;
    std::istringstream in(source);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the numbers in errors match the source text.
        ++lineNo;
        // A '#' starts a comment anywhere in the line, even inside a word, so no name can contain
        // one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        const Grammar* grammar = nullptr;
        for (const auto& g : kGrammar) {
            if (words[0] == g.word) grammar = &g;
        }
        if (!grammar) {
            result.errors.push_back(fmt::format("line {}: unknown command '{}'", lineNo, words[0]));
            continue;
        }
        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.op = grammar->op;
        std::string text;
        // Rebuilds the line with single spaces and no comment: "tap  0.5   0.5 # middle" becomes
        // "tap 0.5 0.5".
        for (const auto& w : words)
            text += (text.empty() ? "" : " ") + w;
        cmd.text = text;
        // On failure cmd may already hold some of its values; it is dropped whole, so no
        // half-filled command gets into the result.
        if (std::string error = ParseArgs(*grammar, words, cmd); !error.empty()) {
            result.errors.push_back(fmt::format("line {}: {}: {}", lineNo, cmd.text, error));
            continue;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

}  // namespace app
