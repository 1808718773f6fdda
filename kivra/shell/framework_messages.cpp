#include "kivra/shell/framework_messages.h"

#include "platform/sys/warning.h"

void ShowFrameworkMessage(std::string_view text) {
    ShowWarning(kFrameworkCaption, text);
}
