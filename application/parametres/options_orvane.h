// The seven option records and their wrappers. Each record type has one
// program-wide variable, filled from its constant of defaults on first use
// and overridden by its options file at start-up (ChargerOptionsOrvane), and
// read directly by the code that each switch governs. A console wrapper binds
// that variable; a server wrapper (suffix AS) binds a zero-filled private copy
// of its own, to edit an administered server's options.
//
//   if (OptionsLibrairies().debug) ...
//   TOptionsWrapperTremlineAS w;      // zeros until a server's values are read
//   w.FromXMLNode(noeud);
#pragma once

#include "application/parametres/options_orvane_contrat.h"
#include "application/parametres/options_wrapper.h"

namespace orvane {

// The program-wide variables. Main thread only.
TypeOptionsLibrairies& OptionsLibrairies();
TypeOptionsAdminServeur& OptionsAdminServeur();
TypeOptionsCommunProduits& OptionsCommunProduits();
TypeOptionsCommunProduitsFichiersInternet& OptionsCommunProduitsFichiersInternet();
TypeOptionsTremline& OptionsTremline();
TypeOptionsOrvane& OptionsOrvane();
TypeOptionsServeurTremline& OptionsServeurTremline();

// A wrapper bound to the program-wide variable of T.
template <class T, T& (*Variable)()>
class TOptionsWrapperConsole : public TOptionsWrapperRTTI<T> {
 public:
  TOptionsWrapperConsole() : TOptionsWrapperRTTI<T>(&Variable(), DefautsOptionsDe<T>()) {}
};

// A wrapper bound to a zero-filled copy of its own.
template <class T>
class TOptionsWrapperServeur : public TOptionsWrapperRTTI<T> {
 public:
  TOptionsWrapperServeur() : TOptionsWrapperRTTI<T>(&FOptions, DefautsOptionsDe<T>()) {}
  const T& Options() const { return FOptions; }

 private:
  T FOptions{};
};

// Also copies into the foundation's options the switch that foundation reads.
class TOptionsWrapperLibrairies : public TOptionsWrapperConsole<TypeOptionsLibrairies, OptionsLibrairies> {
 protected:
  void ApresValidation() override;
};
class TOptionsWrapperAdminServeur : public TOptionsWrapperConsole<TypeOptionsAdminServeur, OptionsAdminServeur> {};
class TOptionsWrapperCommunProduits : public TOptionsWrapperConsole<TypeOptionsCommunProduits, OptionsCommunProduits> {
};
class TOptionsWrapperCommunProduitsFichiersInternet
    : public TOptionsWrapperConsole<TypeOptionsCommunProduitsFichiersInternet, OptionsCommunProduitsFichiersInternet> {
};
class TOptionsWrapperTremline : public TOptionsWrapperConsole<TypeOptionsTremline, OptionsTremline> {};
class TOptionsWrapperVelmo : public TOptionsWrapperConsole<TypeOptionsOrvane, OptionsOrvane> {};
class TOptionsWrapperServeurTremline
    : public TOptionsWrapperConsole<TypeOptionsServeurTremline, OptionsServeurTremline> {};

class TOptionsWrapperLibrairiesAS : public TOptionsWrapperServeur<TypeOptionsLibrairies> {};
class TOptionsWrapperCommunProduitsAS : public TOptionsWrapperServeur<TypeOptionsCommunProduits> {};
class TOptionsWrapperCommunProduitsFichiersInternetAS
    : public TOptionsWrapperServeur<TypeOptionsCommunProduitsFichiersInternet> {};
class TOptionsWrapperTremlineAS : public TOptionsWrapperServeur<TypeOptionsTremline> {};
class TOptionsWrapperVelmoAS : public TOptionsWrapperServeur<TypeOptionsOrvane> {};
class TOptionsWrapperServeurTremlineAS : public TOptionsWrapperServeur<TypeOptionsServeurTremline> {};

// Declares the console wrappers for loading, in their loading order:
// Librairies, AdminServeur, CommunProduits, CommunProduitsFichiersInternet,
// Tremline, Velmo, ServeurTremline.
void DeclarerOptionsOrvane();
// Declares them and loads their files: the program runs it before any window.
void ChargerOptionsOrvane();

}  // namespace orvane
