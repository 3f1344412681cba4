// The plugin's shared object: the office backend linked whole, so that its entry point
// orvenda_office_backend (office.h) is exported.
