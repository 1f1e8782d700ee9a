#pragma once

#include <QString>
#include <vector>

#include "platform/ui/help.h"

namespace vestaro::test {

// Records every help page asked for, in order, instead of showing it. Installed for its lifetime.
class ScriptedHelp : public HelpService {
public:
    struct Page {
        QString file;
        int context = 0;
        bool operator==(const Page&) const = default;
    };

    ScriptedHelp() { setHelpService(this); }
    ~ScriptedHelp() override { setHelpService(nullptr); }
    ScriptedHelp(const ScriptedHelp&) = delete;
    ScriptedHelp& operator=(const ScriptedHelp&) = delete;

    void show(const QString& file, int context) override { shown.push_back({file, context}); }

    std::vector<Page> shown;
};

}  // namespace vestaro::test
