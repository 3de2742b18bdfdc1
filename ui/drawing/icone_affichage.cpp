/*
 * Wraps an icon-font glyph descriptor in an interface object that a display object can carry as
 * its icon, and reads the descriptor back from it.
 */
#include "ui/drawing/icone_affichage.h"

namespace orvane {

namespace {

class TIconeAffichage : public TObjetInterfacable, public IIconeAffichage {
 public:
  explicit TIconeAffichage(const TypeInfoChar& glyphe) : TObjetInterfacable(true), FGlyphe(glyphe) {}
  const TypeInfoChar& Glyphe() const override { return FGlyphe; }

 protected:
  // Tries the icon interface first and leaves any other identifier to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IIconeAffichage>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  const TypeInfoChar FGlyphe;
};

}  // namespace

IPtr<IIconeAffichage> CreerIconeAffichage(const TypeInfoChar& glyphe) {
  if (!glyphe.Initialized()) return nullptr;
  return Creer<TIconeAffichage>(glyphe);
}

TypeInfoChar GlypheAffichage(const TObjetAffichage* objet) {
  if (objet && objet->Icone()) return objet->Icone()->Glyphe();
  return TypeInfoChar::Empty();
}

}  // namespace orvane
