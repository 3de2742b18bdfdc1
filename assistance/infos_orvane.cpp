/*
 * Chooses by distribution country the contact details that the application shows and uses. One
 * switch fills the record and a second one gives the after-sales service address, which is added
 * at the end. A field that a country's case does not set keeps its initial value, so callers must
 * expect gaps. The About box object forwards to the same free function, so both routes give the
 * same record.
 */
#include "assistance/infos_orvane.h"

#include "application/identite/information_application_programme.h"
#include "foundation/base/exceptions.h"

#include <initializer_list>

namespace orvane {

namespace {

// The maker's own values.
constexpr char16_t kNomOrvane[] = u"Orvane";
constexpr char16_t kVilleOrvane[] = u"69000 LYON";
constexpr char16_t kSiteOrvane[] = u"http://www.orvane.fr";
constexpr char16_t kSiteOrvaneUSA[] = u"http://www.orvane.fr/us";
constexpr char16_t kTelephoneOrvane[] = u"04 00 00 00 00";
constexpr char16_t kFaxOrvane[] = u"04 00 00 00 01";
// The international forms serve the countries outside France that the maker answers itself.
constexpr char16_t kTelephoneOrvaneInternational[] = u"+33 4 00 00 00 00";
constexpr char16_t kFaxOrvaneInternational[] = u"+33 4 00 00 00 01";
constexpr char16_t kMailSAVOrvane[] = u"assistance@orvane.fr";
// Used only in the French record, for POV_BRELCAMPRIM.
constexpr char16_t kMailSAVBrelcamPrim[] = u"assistance-prim@orvane.fr";
constexpr char16_t kMentionsOrvane[] = u"https://www.orvane.fr/mentions-legales";
constexpr char16_t kAssistanceOrvane[] = u"https://assistance.orvane.fr/assistance/v1/";
constexpr char16_t kServiceSAVOrvane[] = u"https://sav.orvane.fr/FR/InterventionSAVClient.asmx";
constexpr char16_t kServiceSAVItalie[] = u"https://sav.orvane.fr/IT/InterventionSAVClient.asmx";

// The six products whose after-sales address every country sets.
constexpr TypeProduitOrvane kProduitsSAV[] = {
    POV_VELMO, POV_BRELCAM, POV_SORVIK, POV_CONSOLEHEBSORVIK, POV_CONSOLEHEBBRELCAM, POV_CONSOLEHEBVELMO};

QString TInfosOrvane(const char16_t* texte) { return QString::fromUtf16(texte); }

// Gives the six listed products one address. A product outside the list, such as POV_BRELCAMPRIM,
// gets no entry here and must be set by the country's own case.
void AdressesSAV(TypeInfosOrvane& infos, const QString& adresse) {
  for (TypeProduitOrvane p : kProduitsSAV) infos.AdresseMailSAV[p] = adresse;
}

}  // namespace

// Italy has its own service and six countries share the French one. BELGIQUE, PAYSBAS and CANADA
// fall to the default and get an empty address.
QString GetUrlServiceSAV(TypePaysDistribution pays) {
  switch (pays) {
    case FRANCE:
    case SUISSE:
    case ALLEMAGNE:
    case ANGLETERRE:
    case MAROC:
    case USA: return TInfosOrvane(kServiceSAVOrvane);
    case ITALIE: return TInfosOrvane(kServiceSAVItalie);
    default: return QString();
  }
}

// Without an identity the country is taken as FRANCE. A country with no case of its own also gets
// the French contact details, but its service address comes from GetUrlServiceSAV, whose default
// is empty.
TypeInfosOrvane GetInfosOrvane(IInformationApplication* identite) {
  TypeInfosOrvane infos;
  const TypePaysDistribution pays = identite ? identite->Pays() : FRANCE;
  // Set before the switch as the common value; only ITALIE replaces it below, so this line must
  // stay ahead of the switch.
  infos.SiteWEBML = TInfosOrvane(kMentionsOrvane);
  switch (pays) {
    case ITALIE:
      infos.Nom = u"Orvane Italia"_qs;
      infos.Adresse1 = u"Via Roma 1"_qs;
      infos.Adresse2 = u"10100 TORINO"_qs;
      infos.SiteWEB = u"http://www.orvane.it"_qs;
      infos.Telephone = u"+39 011 000 0000"_qs;
      infos.Fax = u"+39 011 000 0001"_qs;
      AdressesSAV(infos, u"assistenza@orvane.it"_qs);
      infos.SiteWEBML = u"https://www.orvane.it/note-legali"_qs;
      infos.UrlAssistance = u"https://assistenza.orvane.it/assistance/v1/"_qs;
      break;
    // The distributors of BELGIQUE, PAYSBAS and CANADA have no UrlAssistance: their cases leave it
    // unset.
    case BELGIQUE:
      infos.Nom = u"Distribution Scolaire Benelux"_qs;
      infos.Adresse1 = u"Rue de l'École 1"_qs;
      infos.Adresse2 = u"1000 BRUXELLES - BELGIQUE"_qs;
      infos.SiteWEB = TInfosOrvane(kSiteOrvane);
      infos.Telephone = u"+32 2 000 00 00"_qs;
      infos.Fax = u"+32 2 000 00 01"_qs;
      AdressesSAV(infos, u"support@dsbenelux.be"_qs);
      break;
    case PAYSBAS:
      infos.Nom = u"Roosters Nederland"_qs;
      infos.Adresse1 = u"Schoolstraat 1"_qs;
      infos.Adresse2 = u"1000 AA AMSTERDAM"_qs;
      infos.SiteWEB = u"http://www.roosters.nl"_qs;
      infos.Telephone = u"+31 20 000 0000"_qs;
      infos.Fax = u"+31 20 000 0001"_qs;
      AdressesSAV(infos, u"support@roosters.nl"_qs);
      break;
    case CANADA:
      infos.Nom = u"Horaires Scolaires Canada"_qs;
      infos.Adresse1 = u"1 rue de l'École"_qs;
      infos.Adresse2 = u"MONTRÉAL (QC) - CANADA"_qs;
      infos.SiteWEB = u"http://www.horaires-scolaires.ca"_qs;
      infos.Telephone = u"+1 514 000 0000"_qs;
      infos.Fax = u"+1 514 000 0001"_qs;
      // Only POV_VELMO gets an address here, since this case does not call AdressesSAV.
      infos.AdresseMailSAV[POV_VELMO] = u"support@horaires-scolaires.ca"_qs;
      break;
    // These four share one record: the town moves to Adresse1 to leave Adresse2 for the country,
    // and the phone and fax numbers take their international form.
    case SUISSE:
    case ALLEMAGNE:
    case ANGLETERRE:
    case MAROC:
      infos.Nom = TInfosOrvane(kNomOrvane);
      infos.Adresse1 = TInfosOrvane(kVilleOrvane);
      infos.Adresse2 = u"FRANCE"_qs;
      infos.SiteWEB = TInfosOrvane(kSiteOrvane);
      infos.Telephone = TInfosOrvane(kTelephoneOrvaneInternational);
      infos.Fax = TInfosOrvane(kFaxOrvaneInternational);
      AdressesSAV(infos, TInfosOrvane(kMailSAVOrvane));
      infos.UrlAssistance = TInfosOrvane(kAssistanceOrvane);
      break;
    // Differs from the previous group in its web site and in its postal lines: the town is in
    // Adresse2, as for France, and Adresse1 is not set.
    case USA:
      infos.Nom = TInfosOrvane(kNomOrvane);
      infos.Adresse2 = TInfosOrvane(kVilleOrvane);
      infos.SiteWEB = TInfosOrvane(kSiteOrvaneUSA);
      infos.Telephone = TInfosOrvane(kTelephoneOrvaneInternational);
      infos.Fax = TInfosOrvane(kFaxOrvaneInternational);
      AdressesSAV(infos, TInfosOrvane(kMailSAVOrvane));
      infos.UrlAssistance = TInfosOrvane(kAssistanceOrvane);
      break;
    case FRANCE:
    default:
      infos.Nom = TInfosOrvane(kNomOrvane);
      infos.Adresse2 = TInfosOrvane(kVilleOrvane);
      infos.SiteWEB = TInfosOrvane(kSiteOrvane);
      infos.Telephone = TInfosOrvane(kTelephoneOrvane);
      infos.Fax = TInfosOrvane(kFaxOrvane);
      AdressesSAV(infos, TInfosOrvane(kMailSAVOrvane));
      // These two products are outside kProduitsSAV, so AdressesSAV has not covered them.
      infos.AdresseMailSAV[POV_CONSOLEHEBBRELCAMPRIM] = TInfosOrvane(kMailSAVOrvane);
      infos.AdresseMailSAV[POV_BRELCAMPRIM] = TInfosOrvane(kMailSAVBrelcamPrim);
      infos.UrlAssistance = TInfosOrvane(kAssistanceOrvane);
      break;
  }
  // Uses the country chosen above, including the FRANCE fallback for a null identity, so the
  // service matches the rest of the record.
  infos.UrlServiceWebRGPD = GetUrlServiceSAV(pays);
  return infos;
}

// The language comes from a resource text, so translating that text changes the language of the
// page asked for.
QString UrlTelechargementMAJ(IInformationApplication* identite, const QString& drapeau) {
  return UrlRedirectionPage(identite, u"TelechMAJ"_qs, SLangueTelechargementMAJ.Charger(), drapeau);
}

// The orvane:: qualifier is required: without it the name would find this method first, and the
// call would recurse without end.
TypeInfosOrvane TAssistanceAPropos::GetInfosOrvane(IInformationApplication* identite) {
  return orvane::GetInfosOrvane(identite);
}

// Raises whatever the arguments are, so a caller must be ready for the exception.
void TAssistanceAPropos::AfficherMentionsLegales(int32_t /*mode*/, const QString& /*nomApplication*/) {
  throw Exception(SMentionsLegalesIndisponibles);
}

bool TAssistanceAPropos::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAssistanceAPropos>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
