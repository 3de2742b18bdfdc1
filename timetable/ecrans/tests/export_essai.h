// In-memory stand-ins of a served base's export settings and of the
// server's folder chooser, for the export frames' tests.
#pragma once

#include "application/services/gui_choix_fichier.h"
#include "foundation/base/objet_interfacable.h"
#include "timetable/infos_export_velmo_vers_ent.h"

#include <map>
#include <set>
#include <vector>

namespace orvane {

// The settings of a base kept in memory; each write is recorded, and the
// establishments of Refus refuse it.
class TExportMemoire : public TObjetInterfacable, public IExportVelmoVersENT {
 public:
  // At least one number is needed: GetNumeroEtablissementPrincipal takes the front of the list
  // without checking that there is one.
  explicit TExportMemoire(std::vector<uint32_t> numeros) : TObjetInterfacable(true), Numeros(std::move(numeros)) {}
  TypeDeclencheurTacheAuto LireDeclencheur(uint32_t, const QString&) override { return {}; }
  bool ModifierDeclencheur(uint32_t, const QString&, const TypeDeclencheurTacheAuto&) override { return true; }
  // Reading inserts: an establishment without settings gets a default-constructed entry in Stock,
  // so a test that counts Stock after a read also counts that one.
  TypeExportationNewPourENT LireExportation(uint32_t e, const QString&) override { return Stock[e]; }
  bool ModifierExportation(uint32_t e, const TypeExportationNewPourENT& x) override {
    // Recorded before the refusal is looked at, so Ecritures lists attempts in call order, refused
    // and repeated ones included.
    Ecritures.push_back(e);
    // A refusal leaves Stock as it was; the next read still gives the former settings.
    if (Refus.contains(e)) return false;
    Stock[e] = x;
    return true;
  }
  uint32_t GetNumeroEtablissementPrincipal() override { return Numeros.front(); }
  std::vector<uint32_t> LireListeNumerosEtablissements() override { return Numeros; }
  // The name follows from the number, so a test can foretell it: establishment 3 is "Lycée 3".
  QString LireNomEtablissement(uint32_t e) override { return u"Lycée %1"_qs.arg(e); }
  uint8_t GetModeProduit() override { return 0; }
  bool AvecDeclenchementSurFermetureOuEnregistrement() override { return false; }
  bool RNEEtablissementPrincipalRenseigne() override { return true; }
  bool ActivationExportPossible(QString&, QString&) override { return true; }
  TypeErreurExportENT LireInformationSocle(const QString&, bool, TypeInformationsSocleENT&, QString&) override {
    return {};
  }
  // There is no chooser here; a caller has to cope with the null pointer.
  IPtr<IGUIChoixRepertoire> GetChoixRepertoire() override { return nullptr; }
  bool EstUneBaseClient() override { return false; }
  bool PermetVelmoALaSemaine(const QString&) override { return false; }

  std::vector<uint32_t> Numeros;
  std::map<uint32_t, TypeExportationNewPourENT> Stock;
  std::set<uint32_t> Refus;
  std::vector<uint32_t> Ecritures;

 protected:
  // The export interface is tried first, then those of the base class; without the second half the
  // base's own interfaces could not be queried.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IExportVelmoVersENT>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// "/srv/export" is the only writable folder; a choice answers it.
class TChoixEssai : public TObjetInterfacable, public IGUIChoixRepertoire {
 public:
  TChoixEssai() : TObjetInterfacable(true) {}
  bool ChoisirRepertoire(QString& repertoire, bool, const QString& titre, const QString& bouton) override {
    // The folder is both input and output: the one received is noted with the title before the
    // answer overwrites it. Starting from "/tmp" with the title "Dossier", the entry is "/tmp |
    // Dossier".
    Choix << repertoire + u" | "_qs + titre;
    Boutons << bouton;
    repertoire = u"/srv/export"_qs;
    return true;
  }
  bool RepertoireAccessible(const QString& repertoire, bool pourEcriture) override {
    // The comparison is exact, so "/srv/export/" is refused, and so is "/srv/export" itself when
    // only reading is asked for.
    return pourEcriture && repertoire == u"/srv/export";
  }
  void OuvrirExplorateur(const QString&) override {}
  QStringList Choix;
  QStringList Boutons;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGUIChoixRepertoire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane
