// The progress windows of a caller, recording what a task (here or across
// the link) does with them: each call as "Methode arguments", and the
// identifiers of the progresses named.
//
//   IPtr<TFabriqueProgressionEssai> fenetres(Creer<TFabriqueProgressionEssai>());
//   service->Progresser(CreerFabriqueProgression(fenetres.get()).get(), ...);
//   fenetres->appels   // "Instancier 32 Import", "SetValeurMax 3", ..., "Liberer"
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/fabrique_progression.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvane::test {

// Turns every progress call into a line of text, without showing a window. The interface's methods
// format their name and arguments, then pass through Noter, which fills two public lists that a
// test reads afterwards. The text does not carry the identifier, so when several progresses
// interleave, the lines alone do not tell which one each call was for. The order of calls is not
// checked either: a Liberer before any Instancier is recorded like the rest.
class TFabriqueProgressionEssai : public TObjetInterfacable, public IFabriqueProgressionAsync {
 public:
  TFabriqueProgressionEssai() : TObjetInterfacable(true) {}

  // The options appear as their integer value, and an empty caption still leaves the space before
  // it, which an expected text must include.
  void Instancier(const TGUID& identifiant, TOvPatienceOptions options, const QString& caption) override {
    Noter(identifiant, u"Instancier %1 %2"_qs.arg(options.toInt()).arg(caption));
  }
  void Liberer(const TGUID& identifiant) override { Noter(identifiant, u"Liberer"_qs); }
  void Afficher(const TGUID& identifiant) override { Noter(identifiant, u"Afficher"_qs); }
  void Masquer(const TGUID& identifiant) override { Noter(identifiant, u"Masquer"_qs); }
  void SetChangeTitre(const TGUID& identifiant, const QString& texte) override {
    Noter(identifiant, u"SetChangeTitre "_qs + texte);
  }
  void SetTexteInfo(const TGUID& identifiant, const QString& texte) override {
    Noter(identifiant, u"SetTexteInfo "_qs + texte);
  }
  void SetValeur(const TGUID& identifiant, int32_t valeur) override {
    Noter(identifiant, u"SetValeur %1"_qs.arg(valeur));
  }
  void SetValeurMin(const TGUID& identifiant, int32_t valeur) override {
    Noter(identifiant, u"SetValeurMin %1"_qs.arg(valeur));
  }
  void SetValeurMax(const TGUID& identifiant, int32_t valeur) override {
    Noter(identifiant, u"SetValeurMax %1"_qs.arg(valeur));
  }
  void SetOptions(const TGUID& identifiant, TOvPatienceOptions options) override {
    Noter(identifiant, u"SetOptions %1"_qs.arg(options.toInt()));
  }

  QStringList appels;
  // One entry per progress, in order of first appearance; its indexes do not match those of
  // appels.
  std::vector<TGUID> identifiants;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFabriqueProgressionAsync>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Noter(const TGUID& identifiant, const QString& appel) {
    appels.append(appel);
    // Calls for A, B, then A again give three lines in appels but two identifiers here. Liberer
    // removes nothing, so an identifier used again after it is not added a second time.
    if (std::find(identifiants.begin(), identifiants.end(), identifiant) == identifiants.end())
      identifiants.push_back(identifiant);
  }
};

}  // namespace orvane::test
