#pragma once
// ZOLVA_FIELDS(a, b, c) gives a record a Visit(v) that calls v("a", a), v("b", b), ... in declared
// order. The JSON reader and writer walk records through it, so a key is always its field's name.

#define ZOLVA_PARENS ()
#define ZOLVA_EXPAND(...) ZOLVA_EXPAND3(ZOLVA_EXPAND3(ZOLVA_EXPAND3(ZOLVA_EXPAND3(__VA_ARGS__))))
#define ZOLVA_EXPAND3(...) ZOLVA_EXPAND2(ZOLVA_EXPAND2(ZOLVA_EXPAND2(ZOLVA_EXPAND2(__VA_ARGS__))))
#define ZOLVA_EXPAND2(...) ZOLVA_EXPAND1(ZOLVA_EXPAND1(ZOLVA_EXPAND1(ZOLVA_EXPAND1(__VA_ARGS__))))
#define ZOLVA_EXPAND1(...) __VA_ARGS__

#define ZOLVA_FOR_EACH(macro, ...) __VA_OPT__(ZOLVA_EXPAND(ZOLVA_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ZOLVA_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ZOLVA_FOR_EACH_AGAIN ZOLVA_PARENS(macro, __VA_ARGS__))
#define ZOLVA_FOR_EACH_AGAIN() ZOLVA_FOR_EACH_STEP

#define ZOLVA_VISIT_FIELD(field) visitor(#field, field);

#define ZOLVA_FIELDS(...)                              \
    template <class Visitor>                           \
    void Visit(Visitor& visitor) {                     \
        ZOLVA_FOR_EACH(ZOLVA_VISIT_FIELD, __VA_ARGS__) \
    }                                                  \
    template <class Visitor>                           \
    void Visit(Visitor& visitor) const {               \
        ZOLVA_FOR_EACH(ZOLVA_VISIT_FIELD, __VA_ARGS__) \
    }
