#pragma once

// The kinds of JSON value the readers tell apart. `absent` is a missing member, never a parsed value.
// Integers that fit 64 signed bits are `integer`; larger positive ones are `unsignedInteger`;
// every number written with a fraction or an exponent is `number` (a double).
enum class JsonType { absent, null, boolean, integer, unsignedInteger, number, string, array, object };
