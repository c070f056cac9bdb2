// What an action said: the messages logged on the calling thread while an object of this
// class lives, also a text the message routine drops as a repeat of the previous one (a
// refusal made twice in a row is still the refusal). A window that refused an action shows
// them beside it.
#pragma once

#include <string>
#include <utility>
#include <vector>

class TZachytHlaseni {
public:
    using THlaseni = std::pair<int, std::string>;

    TZachytHlaseni() : vnejsi_(AktivniRef()) { AktivniRef() = this; }
    ~TZachytHlaseni() { AktivniRef() = vnejsi_; } // an enclosing capture collects again
    TZachytHlaseni(const TZachytHlaseni&) = delete;
    TZachytHlaseni& operator=(const TZachytHlaseni&) = delete;

    const std::vector<THlaseni>& Hlaseni() const { return hlaseni_; }
    // The text of the last message; empty when none was logged.
    std::string Posledni() const {
        return hlaseni_.empty() ? std::string() : hlaseni_.back().second;
    }

    // The message routine's side: the capture of the calling thread, or none.
    static TZachytHlaseni* Aktivni() { return AktivniRef(); }
    void Pridej(int code, const std::string& text) { hlaseni_.emplace_back(code, text); }

private:
    static TZachytHlaseni*& AktivniRef() {
        static thread_local TZachytHlaseni* aktivni = nullptr;
        return aktivni;
    }

    TZachytHlaseni* vnejsi_;
    std::vector<THlaseni> hlaseni_;
};
