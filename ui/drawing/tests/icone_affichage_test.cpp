/*
 * Checks that an icon set on a page reads back as the glyph it was made from, and that a null
 * page, a page without an icon and the empty glyph all count as no glyph.
 */
#include "ui/drawing/icone_affichage.h"

#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/dessin.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(IconeAffichage, AnEmptyGlyphKeepsATextTab) {
  TCollectionAffichage pages(nullptr);
  TObjetAffichage* page = CreerObjetAffichage<TObjetAffichage>(pages, u"PAGE"_qs);
  EXPECT_EQ(page->Icone(), nullptr);
  EXPECT_FALSE(GlypheAffichage(page).Initialized());
  EXPECT_FALSE(GlypheAffichage(nullptr).Initialized());
  EXPECT_EQ(CreerIconeAffichage(TypeInfoChar::Empty()).get(), nullptr);

  const TypeInfoChar glyphe = TypeInfoChar::CreateFull(C_icon_cog, fsLock, kAlignementBas, fcRed, efsNormal);
  page->SetIcone(CreerIconeAffichage(glyphe).get());
  ASSERT_NE(page->Icone(), nullptr);
  // This equality skips size class, background and hint, so it proves nothing about those.
  EXPECT_EQ(GlypheAffichage(page), glyphe);
  // The object holds the only reference: its collection frees both (ASan).
  page->SetIcone(nullptr);
  EXPECT_FALSE(GlypheAffichage(page).Initialized());
}

}  // namespace
}  // namespace orvane
