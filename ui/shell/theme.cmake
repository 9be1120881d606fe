list(APPEND BRELT_APP_SOURCES
    ui/shell/AppPalette.cpp ui/shell/AppPalette.h
    ui/shell/AppTheme.cpp ui/shell/AppTheme.h
    ui/shell/FixedColors.h
    ui/shell/PaletteHolder.cpp ui/shell/PaletteHolder.h
    ui/shell/TextStyle.h
    ui/shell/ThemeData.h
    ui/shell/ThemeIdentity.h
)
