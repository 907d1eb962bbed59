// The pictures built into the program: the button glyphs and the
// application icon, as Qt icons ready for the widgets.
#pragma once

#include <QIcon>
#include <QString>

namespace recursos {

// The colour that the glyph bitmaps paint where the button shows through.
inline constexpr unsigned int kCorTransparente = 0x808000;  // olive

// A button icon from a glyph bitmap holding two square images side by side,
// normal on the left and disabled on the right, with olive made transparent.
// A picture only as wide as it is high gives just the normal image (Qt then
// greys it for the disabled state); a picture that cannot be read gives a
// null icon.
[[nodiscard]] QIcon GlifoBotao(const QString& caminho);

// The application icon in its seven sizes, 16 to 128 pixels square.
[[nodiscard]] QIcon IconeAplicacao();

}  // namespace recursos
