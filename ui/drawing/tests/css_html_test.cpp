#include "ui/drawing/css_html.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(CssHtml, CouleursEtStyles) {
  EXPECT_EQ(CouleurVersCSS(clNone), u"white"_qs);
  EXPECT_EQ(CouleurVersCSS(CouleurRGB(0x12AB05)), u"#12AB05"_qs);
  EXPECT_EQ(CouleurVersCSS(clBlack), u"#000000"_qs);
  EXPECT_EQ(CouleurVersCSS(clRed), u"#FF0000"_qs);
  // A system colour: the theme's value, never its number.
  EXPECT_TRUE(CouleurVersCSS(clWindow).startsWith(u'#'));
  EXPECT_EQ(CouleurVersCSS(clWindow).size(), 7);

  EXPECT_EQ(CtrlColorsVersCSS(clNone, clNone, clNone), QString());
  EXPECT_EQ(CtrlColorsVersCSS(clWhite, clRed, clNone), u"background-color: #FFFFFF;color: #FF0000;"_qs);
  EXPECT_EQ(CtrlColorsVersCSS(clNone, clNone, clBlue), u"border: 1px #0000FF solid;"_qs);

  struct Cas {
    TFontStyles styles;
    QString attendu;
  };
  const Cas cas[] = {
      {0, u"text-decoration:none; font-weight: normal; font-style: normal;"_qs},
      {fsBold, u"font-weight:bold;"_qs},
      {fsItalic, u"font-weight:normal; font-style:italic;"_qs},
      {static_cast<TFontStyles>(fsBold | fsUnderline), u"font-weight:bold; text-decoration:underline;"_qs},
      {fsStrikeOut, u"font-weight:normal; text-decoration:line-through;"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(StylePoliceVersCSS(c.styles), c.attendu) << int(c.styles);
}

}  // namespace
}  // namespace orvane
