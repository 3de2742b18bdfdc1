// The identity card of a timetable base: a small XML document
// ("CARTEIDENTITE") that tells, without opening the base, when it was built
// and last written, the base it came from, the customer reference and how
// much data it holds. TCarteIdentiteCP holds the part common to the product
// family; TCarteIdentiteKel adds 32 counts (-1: unknown) and gives them to
// the quantitative-data display.
//
//   IPtr<TCarteIdentiteKel> carte(Creer<TCarteIdentiteKel>(true, true));
//   carte->LireDepuisTexteXml(xml);        // raises on invalid XML or root
//   carte->TexteCompte(CCI_Cours);         // "-" when unknown
//   QString relu = carte->EnTexteXml();    // every element, in table order
//
// Reading never leaves a card half-read: an element that is missing or does
// not parse (a count, a date, an enciphered reference) takes its default and
// the next elements are still read. Dates are written in the form they are
// read ("yyyy-mm-dd hh:nn:ss"), so a written card reads back whole.
// Not thread-safe: one thread at a time.
#pragma once

#include "contrats/grille_base.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/date_time.h"
#include "pages/bases/gestion_a_propos_base.h"
#include "platform/systeme/dom_xml.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurLectureCarteIdentiteXml, "Erreur Lecture Carte identite XML");
OV_TEXTE_RESSOURCE(SNoeudRacineCarteIdentiteInvalide, "Noeud racine invalide");

// The card's marker of an absent value.
inline constexpr char16_t kAucuneValeurCarteIdentite[] = u"AUCUNEVALEUR";
// The version every card is written with.
inline constexpr char16_t kVersionCarteIdentite[] = u"Millesime2018";

// The card of the product family: version, dates, source base, customer reference.
class TCarteIdentiteCP : public TObjetSerialisable, public IFSElements {
  OV_CLASSE_SERIALISABLE(TCarteIdentiteCP, TObjetSerialisable, "TCARTEIDENTITECP")
 public:
  // An empty card (texts empty, dates 0) whose reference is kept in clear.
  explicit TCarteIdentiteCP(bool liberationAuto) : TCarteIdentiteCP(liberationAuto, true) {}
  // referenceEnClair: the reference is stored as plain text (true) or as the
  // enciphered text form of a login (false).
  TCarteIdentiteCP(bool liberationAuto, bool referenceEnClair);

  // Reads the card from its XML text; an empty text reads nothing. Raises
  // Exception "Erreur Lecture Carte identite XML" for a text that is not
  // well-formed, "Noeud racine invalide" without the root "CARTEIDENTITE".
  void LireDepuisTexteXml(const QString& texte);
  // Reads the elements below the card's root element (in one walk of its
  // children, LireTextes).
  virtual void LireXml(const TNoeudDom& carte);
  // Writes each field as an element of its name, in table order.
  virtual void EcrireXml(IFormatter* formateur);
  // The element "CARTEIDENTITE" with the fields, through the XML formatter.
  QString EnTexteXml();

  // The element "CARTEIDENTITE" around EcrireXml; reading is LireDepuisTexteXml's.
  void SerialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserElements(IFormatter*, TypeClasseFormatSerialisation) override {}

  bool ReferenceEnClair() const { return FReferenceEnClair; }
  const QString& Version() const { return FVersion; }
  const QString& ReferenceClient() const { return FReferenceClient; }
  TDateTime DateConstruction() const { return FDateConstruction; }
  TDateTime DateEcriture() const { return FDateEcriture; }
  const QString& NomBaseOriginal() const { return FNomBaseOriginal; }
  void SetReferenceClient(const QString& valeur) { FReferenceClient = valeur; }
  void SetDateConstruction(TDateTime valeur) { FDateConstruction = valeur; }
  void SetDateEcriture(TDateTime valeur) { FDateEcriture = valeur; }
  void SetNomBaseOriginal(const QString& valeur) { FNomBaseOriginal = valeur; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Reads the fields from the texts of the card's elements by name
  // (TextesCarteIdentite); a missing one takes its default.
  virtual void LireTextes(const QHash<QString, QString>& carte);

 private:
  bool FReferenceEnClair;
  QString FVersion;
  QString FReferenceClient;
  TDateTime FDateConstruction = 0;
  TDateTime FDateEcriture = 0;
  QString FNomBaseOriginal;
};

// The 32 counts of a card, in the order of their elements.
enum TypeCompteCarteIdentite : uint8_t {
  CCI_Matieres,
  CCI_Profs,
  CCI_Classes,
  CCI_Parties,
  CCI_Groupes,
  CCI_Salles,
  CCI_Sites,
  CCI_Eleves,
  CCI_Responsables,
  CCI_Personnels,
  CCI_Cours,
  CCI_CoursPlaces,
  CCI_CoursNonPlaces,
  CCI_CoursEnEchec,
  CCI_Conseils,
  CCI_Rencontres,
  CCI_AbsencesRessources,
  CCI_Mefs,
  CCI_ServicesPrevisionnels,
  CCI_Devoirs,
  CCI_Evaluations,
  CCI_AbsencesEleves,
  CCI_Notes,
  CCI_Appreciations,
  CCI_DocumentsJoints,
  CCI_AnciensEleves,
  CCI_Sanctions,
  CCI_Retards,
  CCI_Suivis,
  CCI_Punitions,
  CCI_CahiersDeTextes,
  CCI_Amenagements,
};
inline constexpr int32_t kNombreComptesCarteIdentite = CCI_Amenagements + 1;

// The element of a count ("NBMATIERES" ... "NBAMENAGEMENTS").
QString ElementCompteCarteIdentite(TypeCompteCarteIdentite compte);

// The card of a timetable base: the common part, then the 32 counts.
class TCarteIdentiteKel : public TCarteIdentiteCP, public IFournisseurDonneesQuantitativesBaseKel {
  OV_CLASSE_SERIALISABLE(TCarteIdentiteKel, TCarteIdentiteCP, "TCARTEIDENTITEKEL")
 public:
  // Counts start at 0 until read.
  explicit TCarteIdentiteKel(bool liberationAuto) : TCarteIdentiteKel(liberationAuto, true) {}
  TCarteIdentiteKel(bool liberationAuto, bool referenceEnClair);

  void EcrireXml(IFormatter* formateur) override;

  int32_t Compte(TypeCompteCarteIdentite compte) const { return FComptes[compte]; }
  void SetCompte(TypeCompteCarteIdentite compte, int32_t valeur) { FComptes[compte] = valeur; }
  // "-" for an unknown count (-1), else the count in decimal.
  QString TexteCompte(TypeCompteCarteIdentite compte) const;

  // The count of a category (both absence categories give the absences of
  // resources; categories the card does not count give 0 or -1).
  int32_t GetDonnee(TypeDonneeQuantitativeBaseKel genre) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // The common elements, then the counts: a missing or non-numeric count is -1.
  void LireTextes(const QHash<QString, QString>& carte) override;

 private:
  std::array<int32_t, kNombreComptesCarteIdentite> FComptes{};
};

// The text of each child element of a card by its name: the first element
// of a name and its first text child, as a query of that name reads it;
// null for an element without text.
QHash<QString, QString> TextesCarteIdentite(const TNoeudDom& carte);

// The date-time of a card's text "yyyy-mm-dd hh:nn:ss" (the time may be left
// out); 0 for any other text.
TDateTime DateCarteIdentiteDepuisTexte(const QString& texte);
// The text of a card's date-time, in the form above.
QString TexteDateCarteIdentite(TDateTime date);

}  // namespace orvane
