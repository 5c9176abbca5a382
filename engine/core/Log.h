#pragma once
// Diagnostics: plain concatenated English lines, no levels. Tests capture the
// lines through a sink to check that a rule logged what it should.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Write(std::string_view line);

    template <typename... Parts>
    static void Line(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        Write(out.str());
    }

    // Replaces where lines go (stderr by default); returns the previous sink.
    static Sink SetSink(Sink sink);
};

}  // namespace engine
