#pragma once

#include <gtest/gtest.h>
#include <string>

#include "EditorDriver.h"
#include "host/RunningHost.h"

namespace test {

// The editor in a player that plays nothing, with a new document, never
// saved, into which "typed" was typed in free edit.
struct TypedNewDocument {
    TypedNewDocument();

    // Answers Yes to the save question the user has just brought, then saves
    // the document in the save panel as name or, given no name, cancels it.
    testing::AssertionResult SaveInPanel(const std::string& name) const;

    RunningHost host{{{}, {editor_addon()}, false}};
    EditorDriver editor;
};

} // namespace test
