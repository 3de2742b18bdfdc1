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
class TExportMemoire : public TObjetInterfacable, public IExportVelmoVersENT_Kel {
 public:
  explicit TExportMemoire(std::vector<uint32_t> numeros) : TObjetInterfacable(true), Numeros(std::move(numeros)) {}
  // Reading through operator[] adds a default entry for an establishment not yet stored, so
  // Declencheurs may hold keys that no write put there.
  TypeDeclencheurTacheAuto LireDeclencheur(uint32_t e, const QString&) override { return Declencheurs[e]; }
  // Establishment 3 is recorded as 1003, which stays distinct from an export write only while
  // establishment numbers are below 1000. Refus is not consulted here, and the call also makes the
  // given socle the one LireSocleENTActif answers.
  bool ModifierDeclencheur(uint32_t e, const QString& socle, const TypeDeclencheurTacheAuto& d) override {
    Ecritures.push_back(1000 + e);
    Declencheurs[e] = d;
    SocleActif = socle;
    return true;
  }
  TypeExportationNewPourENT LireExportation(uint32_t e, const QString&) override { return Stock[e]; }
  // The attempt is recorded before the refusal is checked: with 2 in Refus, a write for 2 returns
  // false and leaves Stock as it was, yet Ecritures gains a 2.
  bool ModifierExportation(uint32_t e, const TypeExportationNewPourENT& x) override {
    Ecritures.push_back(e);
    if (Refus.contains(e)) return false;
    Stock[e] = x;
    return true;
  }
  // The first number given to the constructor is the main establishment, so the order of Numeros
  // matters and the list must not be empty when this is called.
  uint32_t GetNumeroEtablissementPrincipal() override { return Numeros.front(); }
  std::vector<uint32_t> LireListeNumerosEtablissements() override { return Numeros; }
  QString LireNomEtablissement(uint32_t e) override { return u"Lycée %1"_qs.arg(e); }
  uint8_t GetModeProduit() override { return 0; }
  bool AvecDeclenchementSurFermetureOuEnregistrement() override { return false; }
  bool RNEEtablissementPrincipalRenseigne() override { return RNE; }
  bool ActivationExportPossible(QString&, QString&) override { return true; }
  // The information is filled in whatever Cause holds, so a test can pair an error with any
  // content.
  TypeErreurExportENT LireInformationSocle(const QString&, bool, TypeInformationsSocleENT& infos, QString&) override {
    infos = InfosSocle;
    return Cause;
  }
  IPtr<IGUIChoixRepertoire> GetChoixRepertoire() override { return nullptr; }
  bool EstUneBaseClient() override { return BaseClient; }
  bool PermetVelmoALaSemaine(const QString&) override { return false; }

  std::vector<uint32_t> Numeros;
  std::map<uint32_t, TypeExportationNewPourENT> Stock;
  std::set<uint32_t> Refus;
  // Each write in order: the establishment, or 1000 plus it for its trigger.
  std::vector<uint32_t> Ecritures;
  std::map<uint32_t, TypeDeclencheurTacheAuto> Declencheurs;
  TypeInformationsSocleENT InfosSocle;
  TypeErreurExportENT Cause = TypeErreurExportENT::EEE_OK;
  QString SocleActif = u"Aucun"_qs;
  QStringList Socles;
  bool BaseClient = false;
  bool RNE = true;

  QString GetSujet() override { return {}; }
  // The ClientServeur variants keep nothing: reads give default values, and writes return false
  // without a trace in Ecritures, Stock or Declencheurs.
  TypeDeclencheurTacheAuto LireDeclencheurClientServeur(uint32_t) override { return {}; }
  bool ModifierDeclencheurClientServeur(uint32_t, const TypeDeclencheurTacheAuto&) override { return false; }
  TypeExportationNewPourENT LireExportationClientServeur(uint32_t) override { return {}; }
  bool ModifierExportationClientServeur(uint32_t, const TypeExportationNewPourENT&) override { return false; }
  bool ModifierHebergementOuChemin(uint32_t, TypeExportGenre, const QString&) override { return false; }
  QString LireHebergementOuChemin(uint32_t, TypeExportGenre) override { return {}; }
  // The same answer serves every task: "Aucun" until a test sets the field or ModifierDeclencheur
  // replaces it.
  QString LireSocleENTActif(TypeExportTache) override { return SocleActif; }
  bool TousEtabsEnsembles(TypeExportGenre) override { return true; }
  QStringList LireListeSoclesENT() override { return Socles; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IExportVelmoVersENT_Kel, IExportVelmoVersENT>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// "/srv/export" is the only writable folder; a choice answers it.
class TChoixEssai : public TObjetInterfacable, public IGUIChoixRepertoire {
 public:
  TChoixEssai() : TObjetInterfacable(true) {}
  bool ChoisirRepertoire(QString& repertoire, bool, const QString& titre, const QString& bouton) override {
    // Noted before the parameter is overwritten, since the folder proposed by the caller would
    // otherwise be lost: "/tmp" with the title "Export" gives "/tmp | Export".
    Choix << repertoire + u" | "_qs + titre;
    Boutons << bouton;
    repertoire = u"/srv/export"_qs;
    return true;
  }
  // The comparison is exact, so "/srv/export/" or a subfolder is refused, and so is "/srv/export"
  // itself when pourEcriture is false.
  bool RepertoireAccessible(const QString& repertoire, bool pourEcriture) override {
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
