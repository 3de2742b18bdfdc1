/*
 * Holds the program-wide option records and feeds them from their files at start-up. Each accessor
 * answers the single instance that Variable keeps for its type, and the console wrappers write
 * into that same instance, so code holding the reference sees loaded values at once. Loading goes
 * through a list of factories, one per wrapper, which TOptionsWrapper runs in the order of
 * declaration.
 */
#include "application/parametres/options_orvane.h"

#include "foundation/services_application/options_fondation.h"

namespace orvane {

namespace {

template <class T>
T& Variable() {
  static T options = DefautsOptionsDe<T>();
  return options;
}

template <class W>
std::unique_ptr<TOptionsWrapper> Creer() {
  return std::make_unique<W>();
}

}  // namespace

TypeOptionsLibrairies& OptionsLibrairies() { return Variable<TypeOptionsLibrairies>(); }
TypeOptionsAdminServeur& OptionsAdminServeur() { return Variable<TypeOptionsAdminServeur>(); }
TypeOptionsCommunProduits& OptionsCommunProduits() { return Variable<TypeOptionsCommunProduits>(); }
TypeOptionsCommunProduitsFichiersInternet& OptionsCommunProduitsFichiersInternet() {
  return Variable<TypeOptionsCommunProduitsFichiersInternet>();
}
TypeOptionsTremline& OptionsTremline() { return Variable<TypeOptionsTremline>(); }
TypeOptionsOrvane& OptionsOrvane() { return Variable<TypeOptionsOrvane>(); }
TypeOptionsServeurTremline& OptionsServeurTremline() { return Variable<TypeOptionsServeurTremline>(); }

// Runs at the end of Valider, once the record is filled. Code that writes the record directly must
// update the foundation's copy itself.
void TOptionsWrapperLibrairies::ApresValidation() {
  OptionsFondation().TempsRalentissementArretServiceWindows =
      OptionsLibrairies().TempsRalentissementArretServiceWindows;
}

void DeclarerOptionsOrvane() {
  TOptionsWrapper::Declarer(&Creer<TOptionsWrapperLibrairies>);
  TOptionsWrapper::Declarer(&Creer<TOptionsWrapperAdminServeur>);
  TOptionsWrapper::Declarer(&Creer<TOptionsWrapperCommunProduits>);
  TOptionsWrapper::Declarer(&Creer<TOptionsWrapperCommunProduitsFichiersInternet>);
  TOptionsWrapper::Declarer(&Creer<TOptionsWrapperTremline>);
  TOptionsWrapper::Declarer(&Creer<TOptionsWrapperVelmo>);
  TOptionsWrapper::Declarer(&Creer<TOptionsWrapperServeurTremline>);
}

// Loading empties the list of declarations, so they are made anew here on each call.
void ChargerOptionsOrvane() {
  DeclarerOptionsOrvane();
  TOptionsWrapper::ChargerOptionsDeclarees();
}

}  // namespace orvane
