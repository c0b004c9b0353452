// The test programs' precompiled header: the shared one and GoogleTest (see cmake/Precompiled.h).
#pragma once

#include "Precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
