#pragma once

#include <functional>
#include <string>

class QPagedPaintDevice;

namespace kavro {

// The tools' own dialogs; the window shows them, tests script them.
class ToolsDialogs {
public:
    virtual ~ToolsDialogs() = default;

    // The platform's print dialog for a document. When the user prints, paint draws the
    // pages on the printer chosen; answers whether it printed.
    virtual bool print(const std::string& document,
                       const std::function<void(QPagedPaintDevice&)>& paint) = 0;
};

} // namespace kavro
