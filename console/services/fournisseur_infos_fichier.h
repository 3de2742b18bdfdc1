// The product's facts about its base files, which the base-file commands
// and the archives of a server read: the base extension, the filters of the
// base choosers and the annex files of archives.
//
//   IPtr<IFournisseurInfosFichier> f = modele->FournisseurInfosFichier();
//   f->GetExtensionBase();   // ".velmo"
#pragma once

#include "application/services/definitions_filtre.h"
#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

namespace orvane {

OV_TEXTE_RESSOURCE(SFiltreBasesFichier, "Bases");

class IFournisseurInfosFichier : public virtual IInterface {
 public:
  OV_INTERFACE(IFournisseurInfosFichier, IInterface, "{D28B2F25-4F58-4C93-B4F2-2097B01348CC}")
  // With its dot.
  virtual QString GetExtensionBase() = 0;
  // The filters of the base choosers; none when sansFiltre.
  virtual void GetFiltresBases(TypeDefinitionsFiltre& filtres, bool sansFiltre) = 0;
  // The annex files the product knows of (not read by the base-file commands).
  virtual TypeFichiersAnnexesArchives GetFichiersAnnexes() = 0;
  // The annex files added to every archive the console makes.
  virtual TypeFichiersAnnexesArchives GetFichiersAnnexesToujoursArchives() = 0;
};

// The timetable product's facts: ".velmo", the four "Bases" filters (".velmo",
// ".bak", ".sauv", ".arch"), photos, sent documents and document models as
// annex files, and the journal, profiles, e-mail signature and import-export
// formats always archived.
class TFournisseurInfosFichierServeurVelmo : public TObjetInterfacable, public IFournisseurInfosFichier {
 public:
  TFournisseurInfosFichierServeurVelmo() : TObjetInterfacable(true) {}

  QString GetExtensionBase() override { return u".velmo"_qs; }
  void GetFiltresBases(TypeDefinitionsFiltre& filtres, bool sansFiltre) override {
    filtres = TypeDefinitionsFiltre{};
    if (sansFiltre) return;
    const QString titre = SFiltreBasesFichier.Charger();
    for (const char16_t* extension : {u".velmo", u".bak", u".sauv", u".arch"})
      filtres.FDefinitions.push_back(TypeDefinitionFiltre::Create(titre, QString::fromUtf16(extension)));
  }
  TypeFichiersAnnexesArchives GetFichiersAnnexes() override {
    using enum TypeFichierAnnexeArchive;
    return {FAA_Photos, FAA_EnvoiDocumentArchive, FAA_ModelesDocuments};
  }
  TypeFichiersAnnexesArchives GetFichiersAnnexesToujoursArchives() override {
    using enum TypeFichierAnnexeArchive;
    return {FAA_JournalEvt, FAA_FichierProfils, FAA_SignatureEmail, FAA_FormatImpExp};
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFournisseurInfosFichier>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane
